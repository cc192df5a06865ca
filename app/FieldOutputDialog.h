#pragma once

#include <QDialog>

#include <filesystem>
#include <map>
#include <string>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace velkor {

class FileChooser;

// The outputs made for the field from a converted road: the stakeout list and the printable report.
enum class FieldOutput { StakeoutList, Report };

// Asks where the stakeout list or the report of the shown road goes, and the stakeout interval (the
// report prints the list too): a file field proposed beside the document, "..." for the file dialog,
// the interval in metres. "Tamam" needs a file.
class FieldOutputDialog : public QDialog {
    Q_OBJECT
public:
    FieldOutputDialog(FieldOutput output, FileChooser& files, const std::filesystem::path& document,
                      QWidget* parent = nullptr);

    // The output driver that writes the file ("stakeout", "report").
    std::string driverId() const;
    QString file() const;
    // The output settings of the answer: the file under the driver's setting and the interval.
    std::map<std::string, std::string> settings() const;

    QLineEdit* fileField() const { return m_file; }
    QDoubleSpinBox* intervalBox() const { return m_interval; }

private:
    void chooseFile();

    FieldOutput m_output;
    FileChooser& m_files;
    QLineEdit* m_file;
    QDoubleSpinBox* m_interval;
    QPushButton* m_ok;
};

} // namespace velkor
