#include "app/DocumentView.h"

#include <Qsci/qscilexerxml.h>

#include <QFontDatabase>
#include <QFontInfo>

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

} // namespace

DocumentView::DocumentView(QWidget* parent) : QsciScintilla(parent) {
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
}

// Settings that belong to the document, so every new document needs them again: UTF-8, the XML
// lexer, no undo copy of a read-only text, tab width 4.
void DocumentView::applyDocumentSettings() {
    setUtf8(true);
    setLexer(lexer());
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
    // The lexer is set on the new document by hand: setting it through the view would colour the whole
    // text at once, and a large document only needs the lines shown.
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    SendScintilla(SCI_SETLEXERLANGUAGE, 0UL, lexer()->lexer());
    for (int set = 1; set <= 9; ++set)
        if (const char* keywords = lexer()->keywords(set))
            SendScintilla(SCI_SETKEYWORDS, static_cast<unsigned long>(set - 1), keywords);
    lexer()->refreshProperties();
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

} // namespace velkor
