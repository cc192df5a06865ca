/*
 * Builds the main window and drives one conversion per run. The report dialog collects the NetCAD
 * reports, the optional cross-section, terrain and slope-plan steps write part files into the work
 * folder, and the joined LandXML document is shown read-only in a Scintilla view. The document is
 * kept in Windows-1254 and shown as UTF-8, with a position map translating offsets both ways for
 * searching. Saving hands the document and the work folder to saveResults, then closes the window.
 * Save and search are enabled only after a conversion succeeds.
 */
#include "app/TForm1.h"

#include "app/ApplicationMessages.h"
#include "app/BusyCursor.h"
#include "app/GradientBackground.h"
#include "app/MessageSink.h"
#include "app/Paths.h"
#include "app/SearchHistory.h"
#include "app/TFNetcad.h"
#include "app/TForm2.h"
#include "app/TFormCksGec.h"
#include "app/TTextSearchDialog.h"
#include "app/ViewText.h"
#include "common/Encoding.h"
#include "common/TextFile.h"
#include "output/CrossSections.h"
#include "output/G2X.h"
#include "output/Save.h"
#include "output/SlopePlanOutput.h"
#include "output/SurfaceOutput.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace velkor {

namespace {

QAction* menuItem(QMenu* menu, const QIcon& icon, const char* caption) {
    return menu->addAction(icon, QString::fromUtf8(caption));
}

// The style hint lets Qt choose a similar family when the named one is not installed.
QFont pixelFont(const char* family, int pixels, QFont::StyleHint hint) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixels);
    font.setStyleHint(hint);
    return font;
}

// Courier New, or the system's fixed-pitch font where it is missing. The view takes font sizes in
// points: a character height in pixels at 96 dots per inch.
QFont viewFont(int pixels) {
    QFont font(QStringLiteral("Courier New"));
    if (!QFontInfo(font).exactMatch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // For example, 13 pixels give 9.75 points and 11 pixels give 8.25 points.
    font.setPointSizeF(pixels * 72.0 / 96.0);
    return font;
}

} // namespace

TForm1::TForm1(FileChooser& files, MessageSink& messages, std::filesystem::path tempPath, QWidget* parent)
    : QMainWindow(parent), m_files(files), m_messages(messages), m_tempPath(std::move(tempPath)) {
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setFont(pixelFont("MS Sans Serif", 11, QFont::SansSerif));
    createMenus();
    createView();
    createStatusBar();

    // Until a conversion prepares it, the save dialog proposes these.
    m_sd1.title = QStringLiteral("XML Dosya");
    m_sd1.filter = QStringLiteral("xml (*.xml)");
    m_sd1.fileName = QStringLiteral("velkor.xml");
    m_sd1.defaultSuffix = QStringLiteral("xml");

    // The three dialogs are created once and reused for the conversion; parented to the window,
    // they are deleted with it.
    FormCksGec = new TFormCksGec(m_files, m_messages, m_tempPath, this);
    Form2 = new TForm2(m_files, m_messages, this);
    FNetcad = new TFNetcad(m_files, m_messages, this);

    // The area below the menu bar (view or background, and the status bar) is 718 x 486.
    resize(718, 486 + menuBar()->sizeHint().height());
}

void TForm1::createMenus() {
    QStyle* s = style();
    const QIcon open = s->standardIcon(QStyle::SP_DialogOpenButton);
    const QIcon save = s->standardIcon(QStyle::SP_DialogSaveButton);
    const QIcon search =
        QIcon::fromTheme(QStringLiteral("edit-find"), s->standardIcon(QStyle::SP_FileDialogContentsView));
    const QIcon about = s->standardIcon(QStyle::SP_MessageBoxInformation);
    const QIcon exit = s->standardIcon(QStyle::SP_DialogCloseButton);

    QMenu* dosya = menuBar()->addMenu(QStringLiteral("Dosya"));
    dosya->setFont(pixelFont("Segoe UI", 12, QFont::SansSerif));
    A1 = menuItem(dosya, open, "Aç");
    dosya->addSeparator();
    Kaydet1 = menuItem(dosya, save, "Kaydet");
    dosya->addSeparator();
    Search1 = menuItem(dosya, search, "Ara");
    dosya->addSeparator();
    Hakknda1 = menuItem(dosya, about, "Hakkında");
    dosya->addSeparator();
    k1 = menuItem(dosya, exit, "Çık");
    A1->setShortcut(QKeySequence::Open);
    Kaydet1->setShortcut(QKeySequence::Save);
    Search1->setShortcut(QKeySequence::Find);
    Hakknda1->setShortcut(QKeySequence(Qt::Key_F1));
    k1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setFont(dosya->font());
    A2 = menuItem(PopupMenu1, open, "Aç");
    PopupMenu1->addSeparator();
    Kaydet2 = menuItem(PopupMenu1, save, "Kaydet");
    PopupMenu1->addSeparator();
    Search2 = menuItem(PopupMenu1, search, "Ara");

    // Nothing is converted yet, so there is nothing to save or search; setConvertedState switches
    // these items later.
    Kaydet1->setEnabled(false);
    Kaydet2->setEnabled(false);
    Search1->setEnabled(false);

    // Every command runs under the general error handler: an error is shown and the program goes on.
    const auto bind = [this](QAction* item, void (TForm1::*handler)()) {
        // A member pointer lets one lambda form serve all eight items; the inner lambda runs
        // before runGuarded returns, so capturing by reference is enough.
        connect(item, &QAction::triggered, this,
                [this, handler] { runGuarded(m_messages, this, [&] { (this->*handler)(); }); });
    };
    bind(A1, &TForm1::A1Click);
    bind(A2, &TForm1::A1Click);
    bind(Kaydet1, &TForm1::Kaydet1Click);
    bind(Kaydet2, &TForm1::Kaydet1Click);
    bind(Search1, &TForm1::Search1Click);
    bind(Search2, &TForm1::Search1Click);
    bind(Hakknda1, &TForm1::Hakknda1Click);
    bind(k1, &TForm1::k1Click);
}

void TForm1::createView() {
    // The gradient stays the central widget and shows whenever the view is hidden; the view fills
    // it with no margins.
    Gradient1 = new GradientBackground(this);
    setCentralWidget(Gradient1);
    ListBox1 = new QsciScintilla(Gradient1);
    auto* layout = new QVBoxLayout(Gradient1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);

    auto* lexer = new QsciLexerXML(ListBox1);
    const QFont text = viewFont(13);
    lexer->setDefaultFont(text);
    lexer->setFont(text);
    ListBox1->setLexer(lexer);
    ListBox1->setUtf8(true);
    ListBox1->setReadOnly(true);
    ListBox1->setBraceMatching(QsciScintilla::NoBraceMatch);
    ListBox1->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    ListBox1->setMarginType(0, QsciScintilla::NumberMargin);
    ListBox1->setMarginLineNumbers(0, true);
    ListBox1->setMarginsFont(viewFont(11));
    // Margin 1 is hidden; margin 0 shows line numbers, and showDocument sizes it for each
    // document.
    ListBox1->setMarginWidth(1, 0);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click opens the same Aç, Kaydet and Ara commands at the mouse position.
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this] { PopupMenu1->exec(QCursor::pos()); });
    // Hidden until "Aç" starts a conversion, so the background shows at first.
    ListBox1->hide();
}

void TForm1::createStatusBar() {
    // FormActivate writes the program name into the middle panel and the version into the right
    // one.
    const int widths[3] = {250, 300, 50};
    for (int i = 0; i < 3; ++i) {
        sb1Panels[i] = new QLabel(this);
        sb1Panels[i]->setFixedWidth(widths[i]);
        sb1Panels[i]->setAlignment(Qt::AlignCenter);
        sb1Panels[i]->setFrameShape(QFrame::Panel);
        sb1Panels[i]->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(sb1Panels[i]);
    }
    sb1Panels[1]->setLayoutDirection(Qt::LeftToRight);
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TForm1::FormActivate() {
    if (m_activated)
        return;
    m_activated = true;
    sb1Panels[1]->setText(QStringLiteral("VELKOR"));
    sb1Panels[2]->setText(QStringLiteral("v1.0"));
    // An empty document also resets the position map and the line-number margin.
    showDocument({});
    // GSI files in the work folder from an earlier run are removed so that they cannot be taken
    // for this run's output.
    for (const char* name : {"aln.gsi", "crs.gsi", "prf.gsi"})
        removeQuietly(m_tempPath / name);
}

void TForm1::A1Click() {
    // A cancelled report dialog leaves the window as it was.
    if (FormCksGec->exec() != QDialog::Accepted)
        return;
    // Save and search are off during the conversion, so a failed one leaves nothing to save or
    // search.
    setConvertedState(false);
    showDocument({});
    ListBox1->show();
    ListBox1->setFocus();
    // runGuarded shows a conversion error and returns false; the view then stays empty, and since
    // G2X disabled "Aç" first, no other conversion can be started.
    if (runGuarded(m_messages, this, [this] { G2X(); }))
        setConvertedState(true);
}

void TForm1::setConvertedState(bool converted) {
    for (QAction* item : {Kaydet1, Kaydet2, Search1, Search2})
        item->setEnabled(converted);
}

// The conversion: one per run of the program, so "Aç" stays disabled from here on.
void TForm1::G2X() {
    A1->setEnabled(false);
    A2->setEnabled(false);
    // The save dialog proposes the report's name with ".xml"; folder names are never changed.
    std::filesystem::path documentPath = FormCksGec->documentPath();
    // For example, /data/a.gec.d/hat.gec becomes /data/a.gec.d/hat.xml, because only the filename
    // part is changed.
    documentPath.replace_filename(replaceAll(documentPath.filename().string(), ".gec", ".xml", true));
    m_sd1.fileName = fromPath(documentPath);
    m_sd1.filter = QStringLiteral("XML (*.xml)");
    m_sd1.title = QStringLiteral("XML");
    m_sd1.defaultSuffix = QStringLiteral("xml");

    BusyCursor busy;
    ConversionOptions options;
    // The report dialog's check boxes choose the optional parts; the output module's G2X receives
    // the same options when joining them.
    options.crossSections = FormCksGec->cb1->isChecked();
    options.surface = FormCksGec->cb2->isChecked();
    options.slopePlan = FormCksGec->cb3->isChecked();
    // Part files of an earlier run that stopped must not join this document.
    for (const char* name : {"tmp1.xml", "tmpc.xml", "tmps.xml"})
        removeQuietly(m_tempPath / name);

    if (options.crossSections) {
        FileRequest od1;
        od1.title = QStringLiteral("Enkesit");
        od1.filter = QStringLiteral("Enkesit (*.kse *.ksp)");
        // A cancelled file choice leaves out the cross sections, but the conversion goes on.
        const QString input = m_files.openFile(this, od1);
        if (!input.isEmpty())
            writeCrossSections(toPath(input), m_tempPath);
    }
    // A cancelled terrain or slope-plan dialog leaves out only that part.
    if (options.surface && Form2->exec() == QDialog::Accepted)
        writeSurface(Form2->model(), m_tempPath);
    if (options.slopePlan && FNetcad->exec() == QDialog::Accepted)
        writeSlopePlan(FNetcad->plan(), m_tempPath);

    // The output module's G2X, not this member, joins the part files of the work folder into the
    // document.
    showDocument(velkor::G2X(m_tempPath, options));
}

// The view gets the text in one piece: a 100 MB document must not be appended line by line.
void TForm1::showDocument(std::string document) {
    m_document = std::move(document);
    // Rebuilt together with the document, so search offsets always refer to the text being shown.
    m_positions = ViewPositionMap(m_document);
    const std::string utf8 = toViewText(m_document);
    // The view must be writable while its text is replaced, and it is read-only again before this
    // returns.
    ListBox1->setReadOnly(false);
    ListBox1->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // The view is read-only, so it keeps no undo copy; one allocation takes the whole text.
    ListBox1->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    ListBox1->SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 1));
    ListBox1->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                            utf8.data());
    ListBox1->setReadOnly(true);
    ListBox1->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    const int lines = ListBox1->lines();
    // The margin fits one digit more than the line count has; for example, 1234 lines reserve the
    // width of "99999".
    ListBox1->setMarginWidth(0, QString(QString::number(lines).size() + 1, QLatin1Char('9')));
}

// Throws Error when a file cannot be written; the window then stays open.
void TForm1::Kaydet1Click() {
    // A cancelled save dialog changes nothing.
    const QString chosen = m_files.saveFile(this, m_sd1);
    if (chosen.isEmpty())
        return;
    // A write error throws out of here before the document is cleared, so both the document and
    // the window remain.
    saveResults(m_document, toPath(chosen), m_tempPath);
    m_document.clear();
    close();
}

void TForm1::Search1Click() {
    TTextSearchDialog dialog(this);
    // The dialog opens with the settings, text and history of the last confirmed search.
    dialog.setSearchBackwards(m_search.backward);
    dialog.setSearchCaseSensitive(m_search.caseSensitive);
    dialog.setSearchFromCursor(m_search.fromCaret);
    dialog.setSearchInSelectionOnly(m_search.selectedOnly);
    dialog.setSearchText(m_search.searchText);
    dialog.setSearchTextHistory(splitHistory(m_search.history));
    dialog.setSearchWholeWords(m_search.wholeWords);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_search.backward = dialog.searchBackwards();
    m_search.caseSensitive = dialog.searchCaseSensitive();
    m_search.fromCaret = dialog.searchFromCursor();
    m_search.selectedOnly = dialog.searchInSelectionOnly();
    m_search.wholeWords = dialog.searchWholeWords();
    m_search.regularExpression = dialog.searchRegularExpression();
    m_search.searchText = dialog.searchText();
    // Passed through joinHistory, so at most ten entries are kept until the next search.
    m_search.history = joinHistory(dialog.searchTextHistory());
    // An empty text keeps the new settings but searches for nothing.
    if (!m_search.searchText.empty())
        searchView();
}

// Positions of the view (UTF-8 bytes) are mapped to the document's Windows-1254 bytes and back.
void TForm1::searchView() {
    auto position = [this](unsigned message) {
        return m_positions.cp1254Position(m_document,
                                          static_cast<std::size_t>(ListBox1->SendScintilla(message)));
    };
    // Selection and caret are taken from the view as UTF-8 offsets and mapped to the Windows-1254
    // document that the search works on.
    const TextSelection current{position(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                position(QsciScintillaBase::SCI_GETSELECTIONEND),
                                position(QsciScintillaBase::SCI_GETCURRENTPOS)};
    const SearchResult result =
        searchReplace(m_document, utf8ToCp1254(m_search.searchText), searchOptions(m_search), current);
    // A miss only beeps; the selection is still set from the result.
    if (!result.found)
        m_messages.beep();
    const TextSelection& s = result.selection;
    // SETSEL takes the anchor, then the caret, and the anchor is the end opposite the caret: start
    // 10, end 15 and caret 10 give anchor 15, so a backward selection stays backward.
    const std::size_t anchor = s.caret == s.start ? s.end : s.start;
    ListBox1->SendScintilla(QsciScintillaBase::SCI_SETSEL,
                            static_cast<unsigned long>(m_positions.utf8Position(m_document, anchor)),
                            static_cast<long>(m_positions.utf8Position(m_document, s.caret)));
}

void TForm1::Hakknda1Click() {
    m_messages.showMessage(this, MessageIcon::Information, QStringLiteral("VELKOR"),
                           QString::fromUtf8("VELKOR\nNetCAD Güzergah XML dönüşüm programı."));
}

// Closes without asking, so an unsaved document is lost.
void TForm1::k1Click() { close(); }

} // namespace velkor
