/*
 * A fixed-size dialog laid out with absolute pixel positions. Each getter and setter pair maps one
 * search setting to its widget. The history lives in the combo box's items and the typed text in
 * its edit field. accept() moves a non-empty confirmed text into the history through
 * rememberSearchText before closing.
 */
#include "app/SearchDialog.h"

#include "app/SearchHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velkor {

namespace {

// Each option box sits at x 8 inside its group, 140 by 17 pixels; the callers space them 20 pixels
// apart from top 17.
QCheckBox* optionBox(QWidget* group, const char* name, const char* caption, int top) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), group);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(8, top, 140, 17);
    return box;
}

} // namespace

SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("searchDialog"));
    setWindowTitle(QStringLiteral("Search Text"));
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    // The size is fixed, and every child below is placed by geometry rather than by a layout.
    setFixedSize(332, 180);

    m_searchLabel = new QLabel(QStringLiteral("&Search for:"), this);
    m_searchLabel->setGeometry(8, 12, 84, 13);
    m_searchText = new QComboBox(this);
    m_searchText->setObjectName(QStringLiteral("searchText"));
    m_searchText->setEditable(true);
    // NoInsert stops Enter from adding the text to the items, so the history changes only in
    // accept(); with no completer, typing does not complete from it.
    m_searchText->setInsertPolicy(QComboBox::NoInsert);
    m_searchText->setCompleter(nullptr);
    m_searchText->setGeometry(96, 8, 228, 21);
    // The buddy makes Alt+S move focus to the search text.
    m_searchLabel->setBuddy(m_searchText);

    m_options = new QGroupBox(QStringLiteral("Options"), this);
    m_options->setGeometry(8, 40, 154, 127);
    m_caseSensitive = optionBox(m_options, "caseSensitive", "C&ase sensitivity", 17);
    m_wholeWords = optionBox(m_options, "wholeWords", "&Whole words only", 37);
    m_fromCaret = optionBox(m_options, "fromCaret", "Search from &caret", 57);
    m_selectedOnly = optionBox(m_options, "selectedOnly", "&Selected text only", 77);
    m_regularExpression = optionBox(m_options, "regularExpression", "&Regular expression", 97);

    m_direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_direction->setGeometry(170, 40, 154, 65);
    m_forward = new QRadioButton(QStringLiteral("&Forward"), m_direction);
    m_forward->setObjectName(QStringLiteral("forward"));
    m_forward->setGeometry(8, 17, 138, 17);
    m_backward = new QRadioButton(QStringLiteral("&Backward"), m_direction);
    m_backward->setObjectName(QStringLiteral("backward"));
    m_backward->setGeometry(8, 37, 138, 17);
    // Forward is the direction when nothing else is set.
    m_forward->setChecked(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setGeometry(170, 144, 75, 23);
    // As default button, OK takes Enter.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setGeometry(249, 144, 75, 23);
    connect(m_ok, &QPushButton::clicked, this, &SearchDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &SearchDialog::reject);
}

bool SearchDialog::searchBackwards() const { return m_backward->isChecked(); }
// The two radio buttons share one group box and are auto-exclusive, so checking one unchecks the
// other.
void SearchDialog::setSearchBackwards(bool value) { (value ? m_backward : m_forward)->setChecked(true); }
bool SearchDialog::searchCaseSensitive() const { return m_caseSensitive->isChecked(); }
void SearchDialog::setSearchCaseSensitive(bool value) { m_caseSensitive->setChecked(value); }
bool SearchDialog::searchFromCursor() const { return m_fromCaret->isChecked(); }
void SearchDialog::setSearchFromCursor(bool value) { m_fromCaret->setChecked(value); }
bool SearchDialog::searchInSelectionOnly() const { return m_selectedOnly->isChecked(); }
void SearchDialog::setSearchInSelectionOnly(bool value) { m_selectedOnly->setChecked(value); }
bool SearchDialog::searchWholeWords() const { return m_wholeWords->isChecked(); }
void SearchDialog::setSearchWholeWords(bool value) { m_wholeWords->setChecked(value); }
bool SearchDialog::searchRegularExpression() const { return m_regularExpression->isChecked(); }

// toStdString gives UTF-8, so texts leave the dialog as UTF-8.
std::string SearchDialog::searchText() const { return m_searchText->currentText().toStdString(); }

void SearchDialog::setSearchText(const std::string& value) {
    m_searchText->setEditText(QString::fromStdString(value));
}

std::vector<std::string> SearchDialog::searchTextHistory() const {
    std::vector<std::string> history;
    for (int i = 0; i < m_searchText->count(); ++i)
        history.push_back(m_searchText->itemText(i).toStdString());
    return history;
}

// Clearing an editable combo box also clears its edit text, so the typed text is saved first and
// put back.
void SearchDialog::setSearchTextHistory(const std::vector<std::string>& value) {
    const QString text = m_searchText->currentText();
    m_searchText->clear();
    for (const std::string& entry : value)
        m_searchText->addItem(QString::fromStdString(entry));
    m_searchText->setEditText(text);
}

void SearchDialog::accept() {
    const std::string text = searchText();
    // An empty text neither enters the history nor replaces it.
    if (!text.empty()) {
        setSearchTextHistory(rememberSearchText(searchTextHistory(), text));
        setSearchText(text);
    }
    QDialog::accept();
}

} // namespace velkor
