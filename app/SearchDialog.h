#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velkor {

// The "Search Text" dialog: search text with its history, options and direction. Texts are UTF-8.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SearchDialog(QWidget* parent = nullptr);

    bool searchBackwards() const;
    void setSearchBackwards(bool value);
    bool searchCaseSensitive() const;
    void setSearchCaseSensitive(bool value);
    bool searchFromCursor() const;
    void setSearchFromCursor(bool value);
    bool searchInSelectionOnly() const;
    void setSearchInSelectionOnly(bool value);
    bool searchWholeWords() const;
    void setSearchWholeWords(bool value);
    bool searchRegularExpression() const;
    std::string searchText() const;
    void setSearchText(const std::string& value);
    std::vector<std::string> searchTextHistory() const;
    void setSearchTextHistory(const std::vector<std::string>& value);

public slots:
    // OK: the confirmed text goes to the top of the history, then the dialog closes.
    void accept() override;

private:
    QLabel* m_searchLabel;
    QComboBox* m_searchText;
    QGroupBox* m_options;
    QCheckBox* m_caseSensitive;
    QCheckBox* m_wholeWords;
    QCheckBox* m_fromCaret;
    QCheckBox* m_selectedOnly;
    QCheckBox* m_regularExpression;
    QGroupBox* m_direction;
    QRadioButton* m_forward;
    QRadioButton* m_backward;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace velkor
