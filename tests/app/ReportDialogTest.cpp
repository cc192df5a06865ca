#include "FakeServices.h"
#include "app/TFormCksGec.h"
#include "reports/ReportImport.h"

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

namespace velkor {
namespace {

using test::FakeFileChooser;
using test::FakeMessageSink;

QString fixture(const char* name) {
    return QStringLiteral(VELKOR_APP_FIXTURES "/") + QString::fromUtf8(name);
}

const QString kHorizontal = fixture("straight_h.cks");
const QString kVertical = fixture("straight_v.cks");

class ReportDialog : public ::testing::Test {
protected:
    ReportDialog() : dialog(files, messages, temp.path().toStdString()) { dialog.show(); }

    // Drags the files over the dialog and drops them; returns whether the drag was accepted.
    bool drop(const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &dropped);
        return enter.isAccepted();
    }

    QTemporaryDir temp;
    FakeFileChooser files;
    FakeMessageSink messages;
    TFormCksGec dialog;
};

TEST_F(ReportDialog, ShowsItsCaptionsAndStartsWithTamamDisabled) {
    EXPECT_EQ(dialog.windowTitle(), "VELKOR");
    EXPECT_EQ(dialog.cb3->text().toStdString(), "Şevli plan");
    EXPECT_EQ(dialog.cb1->text(), "Enkesit");
    EXPECT_EQ(dialog.cb2->text(), "Model");
    EXPECT_EQ(dialog.sBitBtn1->text(), "Tamam");
    EXPECT_EQ(dialog.sBitBtn2->text().toStdString(), "İptal");
    EXPECT_EQ(dialog.FGec->toolTip().toStdString(), "NetCAD Güzergah Raporları (Eleman Tablosu)");
    EXPECT_EQ(dialog.FArazi->toolTip().toStdString(), "NetCAD Düşey Tanım editörü (Rapor Çıktısı)");
    EXPECT_TRUE(dialog.FGec->isReadOnly());
    EXPECT_TRUE(dialog.FArazi->isReadOnly());
    EXPECT_FALSE(dialog.sBitBtn1->isEnabled());
}

TEST_F(ReportDialog, DroppedReportsLandInTheFieldsThatFitThem) {
    EXPECT_TRUE(drop({kVertical}));
    EXPECT_EQ(dialog.FArazi->text(), kVertical);
    EXPECT_FALSE(dialog.sBitBtn1->isEnabled()) << "a vertical report alone does not enable Tamam";
    EXPECT_TRUE(drop({kHorizontal}));
    EXPECT_EQ(dialog.FGec->text(), kHorizontal);
    EXPECT_EQ(dialog.FArazi->text(), kVertical);
    EXPECT_EQ(dialog.WorkText1, kHorizontal);
    EXPECT_EQ(dialog.WorkText2, kVertical);
    EXPECT_TRUE(dialog.sBitBtn1->isEnabled());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportDialog, OnlyTheFirstOfSeveralDroppedFilesIsTaken) {
    drop({kVertical, kHorizontal, fixture("neither.cks")});
    EXPECT_EQ(dialog.FArazi->text(), kVertical);
    EXPECT_TRUE(dialog.FGec->text().isEmpty());
    EXPECT_FALSE(dialog.sBitBtn1->isEnabled());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportDialog, AFileThatIsNeitherReportIsRefusedAndChangesNothing) {
    drop({kHorizontal});
    drop({fixture("neither.cks")});
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.messages[0].caption, "NetCAD > XML");
    EXPECT_EQ(messages.messages[0].text, kOnlyReportsAccepted);
    EXPECT_EQ(dialog.FGec->text(), kHorizontal);
    EXPECT_TRUE(dialog.FArazi->text().isEmpty());
    EXPECT_TRUE(dialog.sBitBtn1->isEnabled());
}

TEST_F(ReportDialog, AFileTooShortToRecogniseShowsTheErrorAndTheDialogGoesOn) {
    drop({fixture("two_lines.cks")});
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.messages[0].caption, "NetCAD > XML");
    EXPECT_TRUE(dialog.FGec->text().isEmpty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ReportDialog, EitherButtonDeliversEitherReport) {
    files.openAnswers = {kHorizontal, kVertical};
    dialog.sBitBtn4->click(); // the vertical button picks the horizontal report
    dialog.sBitBtn3->click(); // and the horizontal button the vertical one
    EXPECT_EQ(dialog.FGec->text(), kHorizontal);
    EXPECT_EQ(dialog.FArazi->text(), kVertical);
    ASSERT_EQ(files.openRequests.size(), 2u);
    EXPECT_EQ(files.openRequests[0].title.toStdString(), "DÜŞEY CKS");
    EXPECT_EQ(files.openRequests[1].title.toStdString(), "YATAY CKS");
    EXPECT_EQ(files.openRequests[0].filter, "CKS (*.cks)");
    EXPECT_TRUE(files.openRequests[0].fileName.isEmpty());
    EXPECT_EQ(files.openRequests[1].folder, QStringLiteral(VELKOR_APP_FIXTURES))
        << "the dialog starts in the folder of the last accepted horizontal report";
}

TEST_F(ReportDialog, CancellingTheFileChoiceChangesNothing) {
    dialog.sBitBtn3->click();
    EXPECT_TRUE(dialog.FGec->text().isEmpty());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportDialog, ShowingAgainClearsTheFieldsButKeepsTheOptions) {
    drop({kHorizontal});
    drop({kVertical});
    dialog.cb1->setChecked(true);
    dialog.cb3->setChecked(true);
    dialog.hide();
    dialog.show();
    EXPECT_TRUE(dialog.FGec->text().isEmpty());
    EXPECT_TRUE(dialog.FArazi->text().isEmpty());
    EXPECT_TRUE(dialog.WorkText1.isEmpty());
    EXPECT_TRUE(dialog.WorkText2.isEmpty());
    EXPECT_FALSE(dialog.sBitBtn1->isEnabled());
    EXPECT_TRUE(dialog.cb1->isChecked());
    EXPECT_FALSE(dialog.cb2->isChecked());
    EXPECT_TRUE(dialog.cb3->isChecked());
}

TEST_F(ReportDialog, TamamWritesTheWorkFileAndClosesConfirmed) {
    drop({kHorizontal});
    drop({kVertical});
    dialog.sBitBtn1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.documentPath(), std::filesystem::path(VELKOR_APP_FIXTURES "/straight_h.gec"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(temp.path().toStdString()) / "tmp.gec"));
}

TEST_F(ReportDialog, AReportThatDoesNotConvertKeepsTheDialogOpen) {
    drop({fixture("bad_station_h.cks")});
    ASSERT_TRUE(dialog.sBitBtn1->isEnabled());
    dialog.sBitBtn1->click();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.messages[0].text, "'00x0.000' is not a valid floating point value.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.sBitBtn1->isEnabled());
    EXPECT_TRUE(dialog.documentPath().empty());
}

} // namespace
} // namespace velkor
