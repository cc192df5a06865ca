#pragma once

#include "app/TextSearch.h"
#include "app/ViewText.h"

#include <QObject>

#include <string>

class QLabel;
class QWidget;

namespace velkor {

class DocumentView;
class MessageSink;

// "Ara" and F3 / Shift+F3 over the document shown: the search dialog with the settings and history
// of the program's run, the search in the document's Windows-1254 text, and the match selected in the
// view (a miss beeps and says so in the status bar).
class SearchController : public QObject {
public:
    SearchController(QWidget* window, DocumentView& view, QLabel& status, MessageSink& messages);

    // The text searched: the document as converted and its map to the view's positions; none: nothing.
    void setDocument(const std::string* document, const ViewPositionMap* positions);

    // "Ara": the dialog, then the search.
    void search();
    // The last search text again from the far side of the selection, without the dialog.
    void searchAgain(bool backward);

    const SearchState& state() const { return m_state; }

private:
    void searchView(bool backward);

    QWidget* m_window;
    DocumentView& m_view;
    QLabel& m_status;
    MessageSink& m_messages;
    const std::string* m_document = nullptr;
    const ViewPositionMap* m_positions = nullptr;
    SearchState m_state;
};

} // namespace velkor
