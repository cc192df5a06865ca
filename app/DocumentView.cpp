#include "app/DocumentView.h"

#include "app/XmlLineStyle.h"

#include <Qsci/qscilexerxml.h>

#include <QAccessibleWidget>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <new>

// Scintilla's loader interface: a document filled without a view, in any thread. QScintilla does not
// install Scintilla's ILexer.h, so the class is declared here exactly as there (global namespace, same
// name and members): the object Scintilla hands out is then of this very type, and calls through it
// are well-defined (the undefined-behaviour sanitizer checks the dynamic type of each call).
// NOLINTBEGIN(readability-identifier-naming): Scintilla's own names
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;
};
// NOLINTEND(readability-identifier-naming)

namespace velkor {

namespace {

ILoader* loaderOf(void* loader) { return static_cast<ILoader*>(loader); }

// Courier New, or the system's fixed-pitch font where it is missing. The view takes font sizes in
// points: a character height in pixels at 96 dots per inch.
QFont viewFont(int pixels) {
    QFont font(QStringLiteral("Courier New"));
    if (!QFontInfo(font).exactMatch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pixels * 72.0 / 96.0);
    return font;
}

// QScintilla's accessible view tells assistive tools the caret as a character offset, counted from the
// start of the text at every change of the view: at the end of a 145 MB document a second each time.
// The view is offered to them as a document without its text instead.
QAccessibleInterface* documentAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("velkor::DocumentView") || !object || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Document, QStringLiteral("Belge"));
}

} // namespace

DocumentView::DocumentView(QWidget* parent) : QsciScintilla(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(documentAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("documentView"));
    auto* lexer = new QsciLexerXML(this);
    const QFont text = viewFont(13);
    lexer->setDefaultFont(text);
    lexer->setFont(text);
    setLexer(lexer);
    setBraceMatching(QsciScintilla::NoBraceMatch);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginsFont(viewFont(11));
    setMarginWidth(1, 0);
    applyDocumentSettings();
    connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &DocumentView::styleNeeded);
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this] { styleShownLines(); });
}

// Settings that belong to the document, so every new document needs them again: UTF-8, the XML
// lexer's colours with the view's own colouring, no undo copy of a read-only text, tab width 4.
void DocumentView::applyDocumentSettings() {
    setUtf8(true);
    setLexer(lexer());
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
    m_coloured.clear();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    setTabWidth(4);
    setReadOnly(true);
    const int count = lines();
    setMarginWidth(0, QString(QString::number(count).size() + 1, QLatin1Char('9')));
}

DocumentView::Loader::~Loader() {
    if (m_loader)
        loaderOf(m_loader)->Release();
}

void DocumentView::Loader::add(std::string_view utf8) {
    if (loaderOf(m_loader)->AddData(utf8.data(), static_cast<std::ptrdiff_t>(utf8.size())) != SC_STATUS_OK)
        throw std::bad_alloc();
}

DocumentView::Loader DocumentView::createLoader(std::size_t bytes) {
    return Loader(reinterpret_cast<void*>(SendScintilla(SCI_CREATELOADER, static_cast<unsigned long>(bytes + 1),
                                                        static_cast<long>(SC_DOCUMENTOPTION_TEXT_LARGE))));
}

void DocumentView::show(Loader loader) {
    void* document = loaderOf(std::exchange(loader.m_loader, nullptr))->ConvertToDocument();
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document); // the view holds it now
    // The settings are made on the new document by hand: setting the lexer through the view would colour
    // the whole text at once.
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CONTAINER));
    m_coloured.clear();
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    setTabWidth(4);
    setReadOnly(true);
    setMarginWidth(0, QString(QString::number(lines()).size() + 1, QLatin1Char('9')));
    SendScintilla(SCI_GOTOPOS, 0UL);
}

void DocumentView::clearDocument() {
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    applyDocumentSettings();
}

// A new document's text starts with the plain style everywhere, so the mark of what is coloured only has
// to move on; the lines shown are then coloured.
void DocumentView::styleNeeded(int position) {
    if (position > SendScintilla(SCI_GETENDSTYLED))
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(position), 0xFFL);
    styleShownLines();
}

void DocumentView::styleShownLines() {
    const long lineCount = SendScintilla(SCI_GETLINECOUNT);
    if (m_coloured.size() != static_cast<std::size_t>(lineCount))
        m_coloured.assign(static_cast<std::size_t>(lineCount), false);
    const long styled = SendScintilla(SCI_GETENDSTYLED);
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long last = std::min(lineCount, first + SendScintilla(SCI_LINESONSCREEN) + 1);
    bool coloured = false;
    for (long line = first; line < last; ++line) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        if (end > styled)
            break; // Scintilla asks for these when it shows them
        if (m_coloured[static_cast<std::size_t>(line)])
            continue;
        const auto* text = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(start), 0xFFL);
        for (const StyleRun& run : xmlLineStyle(std::string_view(text, static_cast<std::size_t>(end - start)),
                                                startsInsideTag(line)))
            SendScintilla(SCI_SETSTYLING, run.length, static_cast<long>(run.style));
        m_coloured[static_cast<std::size_t>(line)] = true;
        coloured = true;
    }
    // Colouring a line moves Scintilla's mark of what is coloured back to it: put it where it was.
    if (coloured)
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0xFFL);
}

// A start tag may go on over a few lines (the document's head does): the lines before tell.
bool DocumentView::startsInsideTag(long line) {
    for (long before = line - 1; before >= 0 && before >= line - 8; --before) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(before));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(before));
        const auto* text = reinterpret_cast<const char*>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
        const TagState state = tagStateAfter(std::string_view(text, static_cast<std::size_t>(end - start)));
        if (state != TagState::Unknown)
            return state == TagState::Inside;
    }
    return false;
}

} // namespace velkor
