/*
 * Runs text searches in the shown document and keeps one SearchState across them. search() loads
 * that state into a fresh dialog and reads it back; searchAgain reuses it with temporary changes
 * and restores it. searchView maps the view's selection to Windows-1254 document positions, calls
 * findText, and maps the result back to select it. setDocument must give both a document and its
 * position map before any search does anything.
 */
#include "app/SearchController.h"

#include "app/ApplicationMessages.h"
#include "app/DocumentView.h"
#include "app/MessageSink.h"
#include "app/SearchDialog.h"
#include "app/SearchHistory.h"
#include "text/Encoding.h"

#include <QLabel>

#include <utility>

namespace velkor {

SearchController::SearchController(QWidget* window, DocumentView& view, QLabel& status, MessageSink& messages)
    : QObject(window), m_window(window), m_view(view), m_status(status), m_messages(messages) {}

void SearchController::setDocument(const std::string* document, const ViewPositionMap* positions) {
    m_document = document;
    m_positions = positions;
}

// A cancelled dialog leaves the saved state untouched.
void SearchController::search() {
    SearchDialog dialog(m_window);
    dialog.setSearchBackwards(m_state.backward);
    dialog.setSearchCaseSensitive(m_state.caseSensitive);
    dialog.setSearchFromCursor(m_state.fromCaret);
    dialog.setSearchInSelectionOnly(m_state.selectedOnly);
    dialog.setSearchText(m_state.searchText);
    dialog.setSearchTextHistory(splitHistory(m_state.history));
    dialog.setSearchWholeWords(m_state.wholeWords);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_state.backward = dialog.searchBackwards();
    m_state.caseSensitive = dialog.searchCaseSensitive();
    m_state.fromCaret = dialog.searchFromCursor();
    m_state.selectedOnly = dialog.searchInSelectionOnly();
    m_state.wholeWords = dialog.searchWholeWords();
    m_state.regularExpression = dialog.searchRegularExpression();
    m_state.searchText = dialog.searchText();
    m_state.history = joinHistory(dialog.searchTextHistory());
    // An empty text keeps the settings but searches nothing.
    if (!m_state.searchText.empty())
        searchView(m_state.backward);
}

void SearchController::searchAgain(bool backward) {
    // With no text yet there is nothing to repeat, so the dialog opens, guarded so an exception
    // reaches the message sink.
    if (m_state.searchText.empty()) {
        runGuarded(m_messages, m_window, [this] { search(); });
        return;
    }
    // The search goes on from the far side of the current match.
    const long selectionStart = m_view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long selectionEnd = m_view.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // The caret goes to the selection's start going backward or its end going forward, so the
    // current match is not found again.
    m_view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(backward ? selectionStart : selectionEnd));
    SearchState again = m_state;
    again.fromCaret = true;
    again.selectedOnly = false;
    // The changed state is swapped in for the search and the dialog's settings are put back
    // afterwards.
    const SearchState remembered = std::exchange(m_state, again);
    searchView(backward);
    m_state = remembered;
}

// Positions of the view (UTF-8 bytes) are mapped to the document's Windows-1254 bytes and back.
void SearchController::searchView(bool backward) {
    if (!m_document || !m_positions)
        return;
    const std::string& document = *m_document;
    auto position = [&](unsigned message) {
        return m_positions->cp1254Position(document, static_cast<std::size_t>(m_view.SendScintilla(message)));
    };
    const TextSelection current{position(QsciScintillaBase::SCI_GETSELECTIONSTART),
                                position(QsciScintillaBase::SCI_GETSELECTIONEND),
                                position(QsciScintillaBase::SCI_GETCURRENTPOS)};
    SearchState state = m_state;
    state.backward = backward;
    // The search text is converted to Windows-1254 to match the document's bytes.
    const SearchResult result = findText(document, utf8ToCp1254(state.searchText), searchOptions(state), current);
    if (result.found) {
        m_status.clear();
    } else {
        m_messages.beep();
        m_status.setText(QString::fromUtf8("Bulunamadı: ") + QString::fromStdString(state.searchText));
    }
    const TextSelection& s = result.selection;
    // The anchor is the end opposite the caret, so SCI_SETSEL leaves the caret where findText put
    // it, e.g. at the start of a match found going backward.
    const std::size_t anchor = s.caret == s.start ? s.end : s.start;
    m_view.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(m_positions->utf8Position(document, anchor)),
                         static_cast<long>(m_positions->utf8Position(document, s.caret)));
}

} // namespace velkor
