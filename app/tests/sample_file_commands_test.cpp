// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <string>

#include "app/application.h"
#include "window_test_support.h"

namespace {

const QString ExportErrorText = "Неправильно задан файл либо некорректно введены данные";

}  // namespace

class SampleFileCommandsTest : public WindowTest {
    Q_OBJECT

private slots:
    void cancelledExportShowsTheErrorBoxAndCreatesNoFile();
    void exportFromAnOpenEditorWritesTheTypedText();
    void exportRemembersTheConfirmedName();
    void failedExportShowsTheErrorBox();
    void cancelledImportChangesNothing();
    void importSetsTheCellsAndKeepsTheRest();
    void importOfAMissingFileReachesTheDefaultErrorBox();

private:
    void Export() const { WindowFixture::Key(Qt::Key_E, Qt::ControlModifier); }
    void Import() const { WindowFixture::Key(Qt::Key_I, Qt::ControlModifier); }
};

void SampleFileCommandsTest::cancelledExportShowsTheErrorBoxAndCreatesNoFile() {
    Export();
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{ExportErrorText});
    QCOMPARE(fixture->dialogs.proposedSaveNames, std::vector<QString>{"Двумерная выборка"});
    QVERIFY(QDir(fixture->folder.path()).isEmpty());
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void SampleFileCommandsTest::exportFromAnOpenEditorWritesTheTypedText() {
    fixture->dialogs.answer = fixture->folder.filePath("sample");
    WindowFixture::Type("4.2");
    Export();
    QVERIFY(fixture->boxes.errorMessages.empty());
    const QList<QByteArray> lines = FileBytes(fixture->folder.filePath("sample.txt")).split('\n');
    QCOMPARE(lines.size(), 54);
    QCOMPARE(lines.at(3), "4,2\t\r");
    QCOMPARE(lines.at(4), "\t\r");
}

void SampleFileCommandsTest::exportRemembersTheConfirmedName() {
    fixture->dialogs.answer = fixture->folder.filePath("first");
    Export();
    fixture->dialogs.answer.reset();
    Export();
    Export();
    const QString confirmed = fixture->folder.filePath("first.txt");
    QCOMPARE(fixture->dialogs.proposedSaveNames,
             std::vector<QString>({"Двумерная выборка", confirmed, confirmed}));
    QCOMPARE(fixture->boxes.errorMessages.size(), 2u);
}

void SampleFileCommandsTest::failedExportShowsTheErrorBox() {
    fixture->dialogs.answer = fixture->folder.filePath("no such folder/sample.txt");
    Export();
    QCOMPARE(fixture->boxes.errorMessages, std::vector<QString>{ExportErrorText});
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void SampleFileCommandsTest::cancelledImportChangesNothing() {
    fixture->Grid().SetCell(1, 1, "5");
    Import();
    QCOMPARE(fixture->dialogs.proposedOpenNames, std::vector<QString>{QString()});
    QCOMPARE(fixture->Grid().Cell(1, 1), "5");
    QVERIFY(fixture->boxes.errorMessages.empty());
    QVERIFY(fixture->boxes.defaultErrors.empty());
}

void SampleFileCommandsTest::importSetsTheCellsAndKeepsTheRest() {
    SampleGrid& grid = fixture->Grid();
    grid.SetCell(1, 3, "kept");
    const QString path = fixture->folder.filePath("data.txt");
    WriteFile(path, "heading\r\n1.5\t\xE0\r\n\t2\n");
    fixture->dialogs.answer = path;
    Import();
    QCOMPARE(grid.Cell(1, 1), "1,5");
    QCOMPARE(grid.Cell(2, 1), "\xE0");
    QVERIFY(grid.Cell(1, 2).empty());
    QCOMPARE(grid.Cell(2, 2), "2");
    QCOMPARE(grid.Cell(1, 3), "kept");
    QCOMPARE(grid.model()->index(0, 1).data().toString(), "а");
    QVERIFY(!fixture->Button("ElPopupButton2").isEnabled());
    Import();
    QCOMPARE(fixture->dialogs.proposedOpenNames, std::vector<QString>({QString(), path}));
}

void SampleFileCommandsTest::importOfAMissingFileReachesTheDefaultErrorBox() {
    fixture->dialogs.answer = fixture->folder.filePath("missing.txt");
    const std::pair<QString, QString> fileNotFound{
        ApplicationTitle(QCoreApplication::applicationFilePath()), "File not found."};
    Import();
    Import();
    QCOMPARE(fixture->boxes.defaultErrors, (std::vector{fileNotFound, fileNotFound}));
    QVERIFY(fixture->Grid().Cell(1, 1).empty());
    QVERIFY(fixture->boxes.errorMessages.empty());
}

SAMPLE2D_WINDOW_TEST_MAIN(SampleFileCommandsTest)
#include "sample_file_commands_test.moc"
