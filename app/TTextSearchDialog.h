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
class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* parent = nullptr);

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

    QLabel* Label1;
    QComboBox* cbSearchText;
    QGroupBox* gbSearchOptions;
    QCheckBox* cbSearchCaseSensitive;
    QCheckBox* cbSearchWholeWords;
    QCheckBox* cbSearchFromCursor;
    QCheckBox* cbSearchSelectedOnly;
    QCheckBox* cbRegularExpression;
    QGroupBox* rgSearchDirection;
    QRadioButton* rbForward;
    QRadioButton* rbBackward;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    // OK: the confirmed text goes to the top of the history (FormCloseQuery), then the dialog closes.
    void accept() override;
};

} // namespace velkor
