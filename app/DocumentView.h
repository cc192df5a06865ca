#pragma once

#include <Qsci/qsciscintilla.h>

#include <string_view>
#include <vector>

namespace velkor {

// The read-only, XML-coloured view of the document with its line gutter. A large document is filled
// in a worker thread through a loader and then shown at once, so the window never waits for it. Only
// the lines shown are coloured: every line of the documents VELKOR writes stands on its own, so a line
// is coloured without the ones before it, and a jump to the end of a 145 MB document costs a page.
class DocumentView : public QsciScintilla {
    Q_OBJECT
public:
    explicit DocumentView(QWidget* parent = nullptr);

    // Fills a new document away from the GUI thread: created on the GUI thread, fed from the worker,
    // then shown with show().
    class Loader {
    public:
        Loader(Loader&& other) noexcept : m_loader(std::exchange(other.m_loader, nullptr)) {}
        ~Loader();
        // Appends UTF-8 text. Throws std::bad_alloc when the document cannot grow.
        void add(std::string_view utf8);

    private:
        friend class DocumentView;
        explicit Loader(void* loader) : m_loader(loader) {}
        void* m_loader; // Scintilla's ILoader
    };

    // A loader for a document of about `bytes` bytes; any thread, as it only makes a new document.
    Loader createLoader(std::size_t bytes);
    // Shows the loaded document in place of the one shown (GUI thread).
    void show(Loader loader);
    // Shows an empty document.
    void clearDocument();

private:
    void applyDocumentSettings();
    // Scintilla asks for colours up to `position`: the lines before the ones shown get plain text.
    void styleNeeded(int position);
    // Colours the lines shown that are not coloured yet.
    void styleShownLines();
    bool startsInsideTag(long line);

    std::vector<bool> m_coloured; // per line of the document shown
};

} // namespace velkor
