#pragma once

#include <Qsci/qsciscintilla.h>

#include <string_view>

namespace velkor {

// The read-only, XML-coloured view of the document with its line gutter. A large document is filled
// in a worker thread through a loader and then shown at once, so the window never waits for it.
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

    // A loader for a document of about `bytes` bytes (GUI thread).
    Loader createLoader(std::size_t bytes);
    // Shows the loaded document in place of the one shown (GUI thread).
    void show(Loader loader);
    // Shows an empty document.
    void clearDocument();

private:
    void applyDocumentSettings();
};

} // namespace velkor
