#pragma once

#include "app/FileChooser.h"
#include "app/TextSearch.h"
#include "app/ViewText.h"

#include <QMainWindow>

#include <filesystem>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QsciScintilla;

namespace velkor {

class GradientBackground;
class MessageSink;
class TFNetcad;
class TForm2;
class TFormCksGec;

// The main window: "Aç" runs the report dialog and the conversion, the view shows the LandXML
// document, "Kaydet" saves it with the GSI files and ends the program, "Ara" searches the view.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `tempPath` is the folder of the work files.
    TForm1(FileChooser& files, MessageSink& messages, std::filesystem::path tempPath,
           QWidget* parent = nullptr);

    // First activation: status texts, an empty view, and no GSI files left from an earlier run.
    // Runs once; later calls do nothing.
    void FormActivate();

    // The document as converted (Windows-1254); the view shows it as UTF-8.
    const std::string& document() const { return m_document; }
    const SearchState& searchState() const { return m_search; }

    QAction* A1;
    QAction* Kaydet1;
    QAction* Search1;
    QAction* Hakknda1;
    QAction* k1;
    QMenu* PopupMenu1;
    QAction* A2;
    QAction* Kaydet2;
    QAction* Search2;
    GradientBackground* Gradient1;
    QsciScintilla* ListBox1;
    QLabel* sb1Panels[3];
    TFormCksGec* FormCksGec;
    TForm2* Form2;
    TFNetcad* FNetcad;

    // The commands; the menu items run them under the general error handler. "Aç" shows an error of
    // the conversion itself; "Kaydet" throws Error when a file cannot be written.
    void A1Click();
    void Kaydet1Click();
    void Search1Click();
    void Hakknda1Click();
    void k1Click();

protected:
    bool event(QEvent* event) override;

private:
    void createMenus();
    void createView();
    void createStatusBar();
    void G2X();
    void searchView();
    void showDocument(std::string document);
    void setConvertedState(bool converted);

    FileChooser& m_files;
    MessageSink& m_messages;
    std::filesystem::path m_tempPath;
    std::string m_document;
    ViewPositionMap m_positions; // of m_document
    FileRequest m_sd1;
    SearchState m_search;
    bool m_activated = false;
};

} // namespace velkor
