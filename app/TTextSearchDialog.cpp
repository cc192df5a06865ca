/*
 * Builds a fixed-size search dialog by hand: an editable combo box holding the search text and its
 * history, five option check boxes and a forward/backward pair of radio buttons, all placed at
 * absolute pixel positions. The getters and setters read and write those widgets directly, so the
 * dialog keeps no state of its own. Confirming with OK passes the typed text through
 * rememberSearchText to rebuild the combo's list before the dialog closes, so a caller reading
 * searchTextHistory after exec() sees the updated history.
 */
#include "app/TTextSearchDialog.h"

#include "app/SearchHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velkor {

namespace {

// The box is parented to the group, which owns and deletes it; the callers below space their tops
// 20 pixels apart.
QCheckBox* optionBox(QWidget* group, const char* caption, int top) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), group);
    box->setGeometry(8, top, 140, 17);
    return box;
}

} // namespace

TTextSearchDialog::TTextSearchDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Search Text"));
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setFixedSize(332, 180);

    Label1 = new QLabel(QStringLiteral("&Search for:"), this);
    Label1->setGeometry(8, 12, 84, 13);
    cbSearchText = new QComboBox(this);
    cbSearchText->setEditable(true);
    // With NoInsert, pressing Enter never adds the typed text to the list, and with no completer
    // the typing is not completed from it; the list changes only through setSearchTextHistory.
    cbSearchText->setInsertPolicy(QComboBox::NoInsert);
    cbSearchText->setCompleter(nullptr);
    cbSearchText->setGeometry(96, 8, 228, 21);
    Label1->setBuddy(cbSearchText);

    gbSearchOptions = new QGroupBox(QStringLiteral("Options"), this);
    gbSearchOptions->setGeometry(8, 40, 154, 127);
    cbSearchCaseSensitive = optionBox(gbSearchOptions, "C&ase sensitivity", 17);
    cbSearchWholeWords = optionBox(gbSearchOptions, "&Whole words only", 37);
    cbSearchFromCursor = optionBox(gbSearchOptions, "Search from &caret", 57);
    cbSearchSelectedOnly = optionBox(gbSearchOptions, "&Selected text only", 77);
    cbRegularExpression = optionBox(gbSearchOptions, "&Regular expression", 97);

    rgSearchDirection = new QGroupBox(QStringLiteral("Direction"), this);
    rgSearchDirection->setGeometry(170, 40, 154, 65);
    rbForward = new QRadioButton(QStringLiteral("&Forward"), rgSearchDirection);
    rbForward->setGeometry(8, 17, 138, 17);
    rbBackward = new QRadioButton(QStringLiteral("&Backward"), rgSearchDirection);
    rbBackward->setGeometry(8, 37, 138, 17);
    // The two buttons share a group box and so exclude each other, so checking one clears the
    // other, which is why setSearchBackwards only ever checks a button.
    rbForward->setChecked(true);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(170, 144, 75, 23);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(249, 144, 75, 23);
    // accept is virtual, so this reaches the override below and its history update.
    connect(btnOK, &QPushButton::clicked, this, &TTextSearchDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TTextSearchDialog::reject);
}

bool TTextSearchDialog::searchBackwards() const { return rbBackward->isChecked(); }
void TTextSearchDialog::setSearchBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool TTextSearchDialog::searchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::setSearchCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool TTextSearchDialog::searchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::setSearchFromCursor(bool value) { cbSearchFromCursor->setChecked(value); }
bool TTextSearchDialog::searchInSelectionOnly() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::setSearchInSelectionOnly(bool value) { cbSearchSelectedOnly->setChecked(value); }
bool TTextSearchDialog::searchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::setSearchWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool TTextSearchDialog::searchRegularExpression() const { return cbRegularExpression->isChecked(); }

std::string TTextSearchDialog::searchText() const { return cbSearchText->currentText().toStdString(); }

void TTextSearchDialog::setSearchText(const std::string& value) {
    cbSearchText->setEditText(QString::fromStdString(value));
}

std::vector<std::string> TTextSearchDialog::searchTextHistory() const {
    std::vector<std::string> history;
    for (int i = 0; i < cbSearchText->count(); ++i)
        history.push_back(cbSearchText->itemText(i).toStdString());
    return history;
}

void TTextSearchDialog::setSearchTextHistory(const std::vector<std::string>& value) {
    // clear() also empties the edit text, so the text is saved first and put back after the list
    // is refilled.
    const QString text = cbSearchText->currentText();
    cbSearchText->clear();
    for (const std::string& entry : value)
        cbSearchText->addItem(QString::fromStdString(entry));
    cbSearchText->setEditText(text);
}

void TTextSearchDialog::accept() {
    const std::string text = searchText();
    // An empty text is not remembered and leaves the history as it is; QDialog::accept runs last
    // in both cases.
    if (!text.empty()) {
        setSearchTextHistory(rememberSearchText(searchTextHistory(), text));
        setSearchText(text);
    }
    QDialog::accept();
}

} // namespace velkor
