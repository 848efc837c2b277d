// SPDX-License-Identifier: GPL-3.0-or-later
// sample2d --report, run as the real program without any display, its PDF read back with
// poppler's tools: the texts, the page count, the fonts and the diagram's pixels.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/chart_widget.h"
#include "app/cp1251.h"
#include "app/report/chart_filling.h"
#include "app/tests/program_run.h"
#include "app/tests/sample_failures.h"
#include "app/tests/window_test_support.h"
#include "solution/rich_text.h"
#include "solution/solution_document.h"
#include "solution/step_expression.h"
#include "solution/typeset_number.h"
#include "solution/worked_solution.h"
#include "stats/calculation.h"
#include "stats/diagram_data.h"
#include "stats/number_text.h"
#include "stats/result_table.h"
#include "stats/tests/cell_texts.h"

namespace {

// The file as the export writes it: three heading lines, then the pairs.
QByteArray SampleFileBytes(const SampleTable& table) {
    QByteArray bytes = "Двумерная выборка\r\n\r\n \r\n";
    for (int row = 1; row <= SampleSize; ++row) {
        bytes += QByteArray::fromStdString(table.X(row)) + "\t" +
                 QByteArray::fromStdString(table.Y(row)) + "\r\n";
    }
    return bytes;
}

std::string Scattered(int i) {
    return Integer(i * 37 % 11);
}

// The y of pair i of a table of pairs: a cloud across the plot, which no line covers.
QString PairY(int i) {
    return QString::fromStdString(Integer(i * 37 % 101) + "," + Scattered(i));
}

CellText Scaled(const char* exponent) {
    return [=](int i) { return Integer(i) + "E" + exponent; };
}

struct Sample {
    const char* name;
    CellText x;
    CellText y;
};

// The samples that Calculate's own tests calculate, and some more, each as a file.
const std::vector<Sample>& CalculatedSamples() {
    static const std::vector<Sample> samples = {
        {"linear", [](int i) { return Integer(i); }, [](int i) { return Integer(2 * i + 1); }},
        {"falling", [](int i) { return Integer(i); },
         [](int i) { return Integer(100 - 3 * i) + "," + Scattered(i); }},
        {"at one billion", [](int i) { return Integer(1000000000 + i); },
         [](int i) { return Integer(2000000001 + 2 * i); }},
        {"scattered at one billion", [](int i) { return Integer(1000000000 + i); },
         [](int i) { return Scattered(i) + ",25"; }},
        {"two values of x", [](int i) { return Integer(i <= 25 ? 1000000000 : 1000000001); },
         [](int i) { return Integer(i) + ",5"; }},
        {"negative quarters",
         [](int i) { return "-1000000000000," + std::string(i % 2 ? "75" : "25"); },
         [](int i) { return Integer(3 * i) + ",1"; }},
        {"near 1E2000", Scaled("2000"), [](int i) { return Scattered(i) + "E2000"; }},
        {"near 1E-2000", Scaled("-2000"), [](int i) { return Scattered(i) + "E-2000"; }},
        {"linear near 1E2400", Scaled("2400"), Scaled("2400")},
        {"linear near 1E-2400", Scaled("-2400"), Scaled("-2400")},
        {"x near 1E2000, y near 1E-2000", Scaled("2000"),
         [](int i) { return Scattered(i) + "E-2000"; }},
        {"negative and huge", [](int i) { return "-" + Integer(i) + ",125E300"; },
         [](int i) { return Integer(i * i) + "E305"; }},
        {"long texts", [](int i) { return "-12345678," + Integer(100000000 + 7 * i); },
         [](int i) { return "0,000000" + Integer(i * 7919 % 1000 + 1000) + "12345"; }},
    };
    return samples;
}

using enum Quantity;
// What the solution in short shows.
const std::vector<Quantity> ReportedSteps = {
    sum_x, sum_y, sum_x2, sum_y2, sum_xy, mean_x, mean_y,    var_x, var_y, s2_x,       s2_y,
    R,     r,     a1,     a0,     b1,     b0,     t_crit_05, t,     p,     rho_low_95, rho_high_95};

// The six value labels' texts of a main window that calculated the table; empty if it failed.
class WindowTexts : public CalcReceiver {
public:
    void ShowResult(ResultLabel label, const std::string& text) override {
        texts.push_back({label, FromCp1251(text)});
    }
    void ShowInputError(std::optional<SampleCell>) override { failed = true; }
    void SetDiagramEnabled(bool) override {}

    std::vector<std::pair<ResultLabel, QString>> texts;
    bool failed = false;
};

QString WithoutSpaces(QString text) {
    return text.remove(QRegularExpression("\\s"));
}

// A rich text as a PDF reader gives it back: the characters, an exponent after its «10».
std::string Characters(const RichText& text) {
    std::string characters;
    for (const TextRun& run : text.Runs()) characters += run.text;
    return characters;
}

// The main window's number as the page sets it, read back: «−2,5·10−9» for «-2,5E-9».
QString Typeset(QString shown) {
    return shown.replace('-', "−").replace('E', "·10");
}

// The pairs go down the first column group, then the next: with three groups the page's row r
// holds the pairs r, r + 17 and r + 34.
bool HoldsThePairs(const QString& text, const SampleTable& table, int rowsPerGroup) {
    for (int row = 1; row <= rowsPerGroup; ++row) {
        QString line;
        for (int pair = row; pair <= SampleSize; pair += rowsPerGroup) {
            line += QString::number(pair) + FromCp1251(table.X(pair)) + FromCp1251(table.Y(pair));
        }
        if (!text.contains(line)) return false;
    }
    return true;
}

// The report's diagram in a pdftoppm rendering: where the cream chart lies, in image pixels.
QRect CreamArea(const QImage& image) {
    const QRgb cream = qRgb(255, 251, 240);
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == cream) area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

bool AnyPixelNear(const QImage& image, QPointF at, int reach, QRgb colour) {
    for (int y = qRound(at.y()) - reach; y <= qRound(at.y()) + reach; ++y) {
        for (int x = qRound(at.x()) - reach; x <= qRound(at.x()) + reach; ++x) {
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
        }
    }
    return false;
}

// The longest run of the colour on one image row inside the area.
int LongestRun(const QImage& image, const QRect& area, QRgb colour) {
    int longest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            run = image.valid(x, y) && image.pixel(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The line of x on y, x = b1·y + b0, by least squares in extended precision.
std::pair<long double, long double> XOnY(const SampleTable& table) {
    long double meanX = 0, meanY = 0;
    for (int row = 1; row <= SampleSize; ++row) {
        meanX += ParseNumber(table.X(row)) / SampleSize;
        meanY += ParseNumber(table.Y(row)) / SampleSize;
    }
    long double sxy = 0, syy = 0;
    for (int row = 1; row <= SampleSize; ++row) {
        const long double dx = ParseNumber(table.X(row)) - meanX;
        const long double dy = ParseNumber(table.Y(row)) - meanY;
        sxy += dx * dy;
        syy += dy * dy;
    }
    const long double b1 = sxy / syy;
    return {b1, meanX - b1 * meanY};
}

// A table of pairs of `count` rows, x then y on each line.
QByteArray PairTableBytes(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i) + "\t" + PairY(i).toUtf8() + "\n";
    return bytes;
}

// The pairs that a page of pairs lists, read from pdftotext -layout's lines: every line of
// the table is groups of a row number, its x and its y.
std::set<std::tuple<int, QString, QString>> ListedPairs(const QString& text) {
    std::set<std::tuple<int, QString, QString>> pairs;
    static const QRegularExpression space("\\s+");
    for (const QString& line : text.split('\n')) {
        const QStringList words = line.split(space, Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() % 3 != 0) continue;
        std::set<std::tuple<int, QString, QString>> row;
        bool numbered = true;
        for (qsizetype i = 0; i < words.size() && numbered; i += 3) {
            const int number = words[i].toInt(&numbered);
            row.insert({number, words[i + 1], words[i + 2]});
        }
        if (numbered) pairs.insert(row.begin(), row.end());
    }
    return pairs;
}

}  // namespace

class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsEveryNumber_data();
    void reportsEveryNumber();
    void nameAndDigits();
    void listsThePairsOfAnyCount_data();
    void listsThePairsOfAnyCount();
    void diagramPixels_data();
    void diagramPixels();
    void econometricsPage_data();
    void econometricsPage();
    void residualsOfALargeSample();
    void failsWithoutWriting_data();
    void failsWithoutWriting();
    void sampleFailuresNameTheCellAndTheCause_data();
    void sampleFailuresNameTheCellAndTheCause();
    void fullDiskKeepsTheOldReport();
    void refusesTheSampleAsTheReport_data();
    void refusesTheSampleAsTheReport();
    void replacesTheFileThatALinkLeadsTo();
    void badUsage_data();
    void badUsage();
    void underAMemoryLimitItReportsOrSaysSo();

private:
    // sample2d, or `program` (a shell that starts it).
    Run Sample2d(const QStringList& arguments, const QString& program = SAMPLE2D_PROGRAM,
                 const QString& locale = "ru_RU.UTF-8") const;
    QString WriteSample(const QString& name, const SampleTable& table) const;
    QString Tool(const QString& tool, const QStringList& arguments) const;
    QString PdfText(const QString& pdf, bool layout) const;

    ProgramFolder folder;
    QTemporaryDir runtime;
};

void ReportTest::initTestCase() {
    QVERIFY(folder.isValid());
    QVERIFY(runtime.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SetDecimalMark(',');
}

// No display and no Qt platform: --report must not need them.
Run ReportTest::Sample2d(const QStringList& arguments, const QString& program,
                         const QString& locale) const {
    QProcessEnvironment environment = WithoutDisplay(locale);
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    return RunInFolder(program, arguments, folder.path(), environment, 60000);
}

QString ReportTest::WriteSample(const QString& name, const SampleTable& table) const {
    folder.Write(name, SampleFileBytes(table));
    return folder.filePath(name);
}

QString ReportTest::Tool(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString ReportTest::PdfText(const QString& pdf, bool layout) const {
    QStringList arguments{"-enc", "UTF-8", pdf, "-"};
    if (layout) arguments.prepend("-layout");
    return Tool("pdftotext", arguments);
}

void ReportTest::reportsEveryNumber_data() {
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("digits");
    for (std::size_t i = 0; i < CalculatedSamples().size(); ++i) {
        QTest::newRow(CalculatedSamples()[i].name) << static_cast<int>(i) << 4;
        QTest::addRow("%s, 15 digits", CalculatedSamples()[i].name) << static_cast<int>(i) << 15;
    }
}

// The pairs row by row, the six results as the main window shows them, at most two pages, every
// font embedded.
void ReportTest::reportsEveryNumber() {
    QFETCH(int, sample);
    QFETCH(int, digits);
    const Sample& data = CalculatedSamples()[sample];
    const SampleTable table = MakeTable(data.x, data.y);
    const QString file = WriteSample("sample.txt", table);
    const QString pdf = folder.filePath("report.pdf");
    const Run run = Sample2d({"--report", file, "-o", pdf, "--digits", QString::number(digits)});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    const QString info = Tool("pdfinfo", {pdf});
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    QVERIFY2(pages.hasMatch(), qPrintable(info));
    QVERIFY(pages.captured(1).toInt() <= 2);
    QVERIFY(info.contains("A4"));
    const QStringList fonts = Tool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    for (const QString& font : fonts) QVERIFY2(font.contains(" yes "), qPrintable(font));

    const QString text = WithoutSpaces(PdfText(pdf, true));
    QVERIFY(text.contains("Расчетпараметровдвумернойвыборки"));
    QVERIFY(HoldsThePairs(text, table, 17) || HoldsThePairs(text, table, 25));
    CalcState state;
    WindowTexts window;
    Calculate(table, state, window);
    QVERIFY(!window.failed);
    QCOMPARE(window.texts.size(), ResultTable.size());
    for (const auto& [label, shown] : window.texts) {
        const QString symbol = QString::fromUtf8(ResultRowOf(label).quantity);
        const QString result = WithoutSpaces(symbol + " = " + Typeset(shown));
        QVERIFY2(text.contains(result), qPrintable(result));
    }

    // The steps read in column order, where a long one wraps.
    const QString steps = WithoutSpaces(PdfText(pdf, false));
    const WorkedSolution solution = WorkedSolution::Solve(table);
    const auto holds = [&](const std::string& expected) {
        const QString wanted = WithoutSpaces(QString::fromStdString(expected));
        return steps.contains(wanted);
    };
    // A value as the steps set it: exact where it has at most 15 digits, else rounded.
    const auto shown = [&](Quantity q) {
        if (!solution.Defined(q)) return std::string();
        return Characters(TypesetOperandValue(StepOperand::Of(solution, q), digits, DecimalMark()));
    };
    for (const SolutionBlock& line : BuildShortSolution(solution, digits).blocks)
        QVERIFY2(holds(Characters(line.text)), Characters(line.text).c_str());
    for (const Quantity q : ReportedSteps) QVERIFY2(holds(shown(q)), Info(q).name.data());
    QVERIFY(holds(solution.Conclusion()));
    QVERIFY(holds("Dв(x)"));
    for (const Quantity sum : {Quantity::sum_x, Quantity::sum_y}) {
        const std::string shown =
            Characters(TypesetOperandValue(StepOperand::Of(solution, sum), digits, DecimalMark()));
        QVERIFY2(holds(std::string(PlainSymbol(sum)) + " = " + shown), shown.c_str());
    }
}

void ReportTest::nameAndDigits() {
    const QString file = WriteSample("linear.txt", MakeTable([](int i) { return Integer(i); },
                                                             [](int i) { return Integer(2 * i); }));
    const QString pdf = folder.filePath("named.pdf");
    const Run run = Sample2d({"--name", "Иванов И. И., гр. 101", "--report", file, "-o", pdf});
    QCOMPARE(run.exitCode, 0);
    const QString text = PdfText(pdf, true);
    QVERIFY2(text.contains("Выполнил: Иванов И. И., гр. 101"), qPrintable(text));
    QVERIFY(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
    QVERIFY(!PdfText(folder.filePath("report.pdf"), true).contains("Выполнил"));
}

void ReportTest::listsThePairsOfAnyCount_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("onePage");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("notShown");
    QTest::newRow("12 pairs") << 12 << true << 12 << QString();
    QTest::newRow("600 pairs") << 600 << false << 500
                               << "Пары 501–600 не показаны (100 из 600); все пары печатает "
                                  "sample2d --steps.";
}

// The real n in the heading, the first 500 pairs row by row on as many pages as they take, the
// rest told in a line, and the diagram of every pair inside its frame on the last page.
void ReportTest::listsThePairsOfAnyCount() {
    QFETCH(int, count);
    QFETCH(bool, onePage);
    QFETCH(int, listed);
    QFETCH(QString, notShown);
    folder.Write("pairs.txt", PairTableBytes(count));
    const QString pdf = folder.filePath("pairs.pdf");
    const Run run = Sample2d({"--report", "pairs.txt", "-o", pdf});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    const QRegularExpressionMatch pages =
        QRegularExpression("Pages:\\s+(\\d+)").match(Tool("pdfinfo", {pdf}));
    QVERIFY(pages.hasMatch());
    const int pageCount = pages.captured(1).toInt();
    QCOMPARE(pageCount == 1, onePage);
    const QString text = PdfText(pdf, true);
    QVERIFY2(text.contains(QString("Выборка (n = %1)").arg(count)), qPrintable(text));
    const std::set<std::tuple<int, QString, QString>> pairs = ListedPairs(text);
    for (int i = 1; i <= listed; ++i) {
        QVERIFY2(pairs.contains({i, QString::number(i), PairY(i)}), qPrintable(QString::number(i)));
    }
    QVERIFY(!pairs.contains({listed + 1, QString::number(listed + 1), PairY(listed + 1)}));
    if (notShown.isEmpty()) {
        QVERIFY(!text.contains("не показаны"));
    } else {
        QVERIFY2(WithoutSpaces(text).contains(WithoutSpaces(notShown)), qPrintable(text));
    }

    // The markers' red lies within the chart's cream, clear of its edge.
    const QString prefix = folder.filePath("pairs-page");
    const QString last = QString::number(pageCount);
    Tool("pdftoppm", {"-r", "200", "-aa", "no", "-aaVector", "no", "-png", "-f", last, "-l", last,
                      "-singlefile", pdf, prefix});
    const QImage image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const QRect cream = CreamArea(image);
    QVERIFY(!cream.isEmpty());
    QRect red;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(255, 0, 0)) red |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!red.isEmpty());
    QVERIFY(cream.adjusted(8, 8, -8, -8).contains(red));
    // The points spread over the whole plot.
    QVERIFY(red.width() * 2 > cream.width());
    QVERIFY(red.height() * 2 > cream.height());
}

void ReportTest::diagramPixels_data() {
    QTest::addColumn<int>("dpi");
    // Below about 200 dpi a marker's black outline covers its red inside.
    QTest::newRow("200 dpi") << 200;
    QTest::newRow("300 dpi") << 300;
}

// Every marker, both lines and the legend where the window's own painter puts them on a chart
// of the report's size.
void ReportTest::diagramPixels() {
    QFETCH(int, dpi);
    const SampleTable table =
        MakeTable([](int i) { return Integer(i); },
                  [](int i) { return Integer(2 * i + 1) + "," + Scattered(i); });
    const QString file = WriteSample("pixels.txt", table);
    const QString pdf = folder.filePath("pixels.pdf");
    QCOMPARE(Sample2d({"--report", file, "-o", pdf}).exitCode, 0);
    const QString prefix = folder.filePath("page");
    Tool("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png",
                      "-singlefile", pdf, prefix});
    const QImage image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    const QRect cream = CreamArea(image);
    QVERIFY(!cream.isEmpty());
    const double scale = dpi / 96.0;

    // The bevel covers the chart's two outer pixels.
    const QPointF origin = QPointF(cream.topLeft()) - QPointF(2, 2) * scale;
    ChartWidget chart;
    chart.resize(qRound(cream.width() / scale) + 4, qRound(cream.height() / scale) + 4);
    CalcState state;
    WindowTexts texts;
    Calculate(table, state, texts);
    ChartFilling filling(chart);
    Diagram(table, state, filling);
    const QRect plot = chart.PlotArea();
    const auto onImage = [&](long double x, long double y) {
        return origin + QPointF(plot.left() + chart.BottomAxis().ToOffset(x),
                                plot.bottom() - chart.LeftAxis().ToOffset(y)) *
                            scale;
    };
    const int reach = qCeil(2 * scale);
    const auto [b1, b0] = XOnY(table);
    // Where both lines run through a marker they may cover its red inside; its outline stays.
    const auto underALine = [&](QPointF marker, long double x, long double y) {
        const QPointF onYOnX = onImage(x, state.A1 * x + state.A0);
        const QPointF onXOnY = onImage(b1 * y + b0, y);
        return std::abs(onYOnX.y() - marker.y()) < 2 * scale &&
               std::abs(onXOnY.x() - marker.x()) < 2 * scale;
    };
    for (int row = 1; row <= SampleSize; ++row) {
        const long double x = ParseNumber(table.X(row));
        const long double y = ParseNumber(table.Y(row));
        const QPointF marker = onImage(x, y);
        const QRgb colour = underALine(marker, x, y) ? qRgb(0, 0, 0) : qRgb(255, 0, 0);
        QVERIFY2(AnyPixelNear(image, marker, reach, colour), qPrintable(QString::number(row)));
    }
    for (int step = 1; step < 10; ++step) {
        const long double x = 1 + 49.0L * step / 10;
        QVERIFY(AnyPixelNear(image, onImage(x, state.A1 * x + state.A0), reach, qRgb(0, 128, 0)));
        const long double y = state.MeanY + (step - 5) * 4;
        QVERIFY(AnyPixelNear(image, onImage(b1 * y + b0, y), reach, qRgb(128, 0, 128)));
    }
    // The legend's two line samples, 28 px each, below the chart.
    const QRect legend(cream.left(), cream.bottom() + 1, cream.width(), qRound(40 * scale));
    const int sample = qRound(28 * scale);
    QVERIFY(std::abs(LongestRun(image, legend, qRgb(0, 128, 0)) - sample) <= 2);
    QVERIFY(std::abs(LongestRun(image, legend, qRgb(128, 0, 128)) - sample) <= 2);
}

void ReportTest::econometricsPage_data() {
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("reportPages");
    // Their solutions' long numbers push the diagram onto a page of its own.
    const std::set<std::pair<std::string, int>> twoPages = {
        {"long texts", 2}, {"long texts", 4}, {"long texts", 15}, {"near 1E-2000", 15}};
    for (std::size_t i = 0; i < CalculatedSamples().size(); ++i) {
        const std::string name = CalculatedSamples()[i].name;
        for (const int digits : {2, 4, 15}) {
            QTest::addRow("%s, %d digits", name.c_str(), digits)
                << static_cast<int>(i) << digits << (twoPages.contains({name, digits}) ? 2 : 1);
        }
    }
}

// --econometrics adds exactly one page after the report, however long its numbers and lines,
// which holds F with its conclusion, A and the forecast with its interval as the solution sets
// them, and the diagram's legend names the forecast; without it the report has no such page.
void ReportTest::econometricsPage() {
    QFETCH(int, sample);
    QFETCH(int, digits);
    QFETCH(int, reportPages);
    const Sample& data = CalculatedSamples()[sample];
    const SampleTable table = MakeTable(data.x, data.y);
    const QString file = WriteSample("sample.txt", table);
    const QString plain = folder.filePath("plain.pdf");
    const QString econometrics = folder.filePath("econometrics.pdf");
    const QString digitsText = QString::number(digits);
    QCOMPARE(Sample2d({"--report", file, "-o", plain, "--digits", digitsText}).exitCode, 0);
    const Run run =
        Sample2d({"--report", file, "-o", econometrics, "--digits", digitsText, "--econometrics"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const auto pages = [&](const QString& pdf) {
        return QRegularExpression("Pages:\\s+(\\d+)")
            .match(Tool("pdfinfo", {pdf}))
            .captured(1)
            .toInt();
    };
    const int plainPages = pages(plain);
    QCOMPARE(plainPages, reportPages);
    QVERIFY(!PdfText(plain, false).contains("Эконометрический"));

    const WorkedSolution solution = WorkedSolution::Solve(table);
    if (!solution.Defined(Quantity::a1) || !solution.Defined(Quantity::a0)) {
        QCOMPARE(pages(econometrics), plainPages);
        return;
    }
    QCOMPARE(pages(econometrics), plainPages + 1);
    const QString last = WithoutSpaces(Tool(
        "pdftotext", {"-enc", "UTF-8", "-f", QString::number(plainPages + 1), econometrics, "-"}));
    QVERIFY(last.contains(WithoutSpaces("Эконометрический анализ регрессии y на x")));
    const auto named = [&](Quantity q) {
        return WithoutSpaces(QString::fromStdString(
            Characters(RichText::Markup(Info(q).symbol)) + " = " +
            Characters(TypesetOperandValue(StepOperand::Of(solution, q), digits, DecimalMark()))));
    };
    for (const Quantity q : {Quantity::F, Quantity::F_crit_05, Quantity::A, Quantity::xp,
                             Quantity::yp, Quantity::yp_low_95, Quantity::yp_high_95}) {
        if (solution.Defined(q)) QVERIFY2(last.contains(named(q)), qPrintable(named(q)));
    }
    if (const std::optional<bool> significant = solution.Significant(false)) {
        const QString conclusion = *significant ? "уравнениерегрессиистатистическизначимо"
                                                : "уравнениерегрессиистатистическинезначимо";
        QVERIFY(last.contains(conclusion));
    }
    const QString whole = WithoutSpaces(PdfText(econometrics, false));
    if (!whole.contains("Диаграммарассеиваниянепостроена") &&
        solution.Defined(Quantity::yp_low_95) && solution.Defined(Quantity::yp_high_95))
        QVERIFY(whole.contains("прогноз(" + named(Quantity::xp)));
}

// The residuals of the first 50 pairs, and a line for the rest, as the pairs' list has.
void ReportTest::residualsOfALargeSample() {
    folder.Write("pairs.txt", PairTableBytes(120));
    const QString pdf = folder.filePath("pairs.pdf");
    const Run run = Sample2d({"--report", "pairs.txt", "-o", pdf, "--econometrics"});
    QCOMPARE(run.exitCode, 0);
    const QString text = PdfText(pdf, true);
    QVERIFY2(text.contains("Строки 51–120 не показаны (70 из 120); все строки печатает "
                           "sample2d --steps."),
             qPrintable(text));
    const QString residuals = text.mid(text.indexOf("Остатки"));
    QVERIFY(QRegularExpression("\\n\\s*50\\s+50\\s").match(residuals).hasMatch());
    QVERIFY(!QRegularExpression("\\n\\s*51\\s+51\\s").match(residuals).hasMatch());
}

void ReportTest::failsWithoutWriting_data() {
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    const QString calculated = "good.txt";
    QTest::newRow("a cell that is no number") << "word.txt"
                                              << "old.pdf"
                                              << "word.txt: строка 53, y: «abc» — не число";
    // Calculate's own account of where it stops, as «Ход решения» gives it.
    QTest::newRow("every x the same")
        << "constant.txt"
        << "old.pdf"
        << "constant.txt: в главном окне расчёт прерван на r(x,y) после x̄ и ȳ: все x равны: "
           "s_x = 0, деление на ноль";
    QTest::newRow("too few rows") << "short.txt"
                                  << "old.pdf"
                                  << "short.txt: В таблице пар чисел: 1, а нужно не меньше 3";
    QTest::newRow("no such sample file") << "missing.txt"
                                         << "old.pdf"
                                         << "missing.txt: нет такого файла";
    QTest::newRow("a folder as the sample") << "folder"
                                            << "old.pdf"
                                            << "folder: это папка";
    QTest::newRow("no such folder for the report") << calculated << "missing/out.pdf"
                                                   << "missing/out.pdf: нет такой папки";
    QTest::newRow("a folder as the report") << calculated << "folder"
                                            << "folder: это папка";
    // Writing in place over a device would be no replacement.
    QTest::newRow("a device as the report")
        << calculated << "/dev/full"
        << "/dev/full: не обычный файл (канал, устройство или сокет)";
    // A link under /proc to the pipe that the test reads.
    QTest::newRow("standard output as the report")
        << calculated << "/dev/stdout"
        << "/dev/stdout: не обычный файл (канал, устройство или сокет)";
    // A link in a loop leads nowhere.
    QTest::newRow("a link loop as the report") << calculated << "loop.pdf"
                                               << "loop.pdf: цикл символических ссылок";
}

// Status 1 with the import's, Calculate's or the file's message after the name of the file it
// concerns; an old file stays as it was.
void ReportTest::failsWithoutWriting() {
    QFETCH(QString, sample);
    QFETCH(QString, output);
    QFETCH(QString, message);
    const CellText row = [](int i) { return Integer(i); };
    WriteSample("good.txt", MakeTable(row, row));
    WriteSample("word.txt", MakeTable(row, [](int i) { return i == 50 ? "abc" : Integer(i); }));
    WriteSample("constant.txt", MakeTable([](int) { return "3"; }, row));
    folder.Write("short.txt", "1\t2\r\n");
    QDir(folder.path()).mkpath("folder");
    folder.Write("old.pdf", "old content");
    QFile::remove(folder.filePath("loop.pdf"));
    QVERIFY(QFile::link("loop.pdf", folder.filePath("loop.pdf")));
    const Run run = Sample2d({"--report", sample, "-o", output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "sample2d: " + message + "\n");
    QCOMPARE(run.out, QString());
    QFile old(folder.filePath("old.pdf"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old content"));
    QVERIFY(!QFile::exists(folder.filePath("missing")));
    QCOMPARE(QDir(folder.filePath("folder")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void ReportTest::sampleFailuresNameTheCellAndTheCause_data() {
    QTest::addColumn<SampleFailure>("failure");
    for (const SampleFailure& failure : SampleFailures()) {
        QTest::newRow(qPrintable(failure.file + " " + failure.locale)) << failure;
    }
}

// Status 1, the sample's file and the cause on stderr, and no report.
void ReportTest::sampleFailuresNameTheCellAndTheCause() {
    QFETCH(SampleFailure, failure);
    if (!failure.bytes.isNull()) folder.Write(failure.file, failure.bytes);
    const QString pdf = folder.filePath("failed.pdf");
    const Run run =
        Sample2d({"--report", failure.file, "-o", pdf}, SAMPLE2D_PROGRAM, failure.locale);
    QCOMPARE(run.err, "sample2d: " + failure.file + ": " + failure.cause + "\n");
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(pdf));
}

// A 16 KiB memory file system holds the old report but not a second one beside it, nor the new
// one in its place.
void ReportTest::fullDiskKeepsTheOldReport() {
    const QString disk = folder.filePath("disk");
    QVERIFY(QDir().mkpath(disk));
    if (mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=16k") != 0) {
        QSKIP("cannot mount a small memory file system here");
    }
    const auto unmount =
        qScopeGuard([&] { umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const CellText row = [](int i) { return Integer(i); };
    const QString sample = WriteSample("good.txt", MakeTable(row, row));
    const QByteArray old(12000, 'o');
    WriteFile(disk + "/report.pdf", old);
    const Run run = Sample2d({"--report", sample, "-o", disk + "/report.pdf"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("sample2d: "), qPrintable(run.err));
    QFile file(disk + "/report.pdf");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(disk).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"report.pdf"});
}

void ReportTest::refusesTheSampleAsTheReport_data() {
    QTest::addColumn<QString>("output");
    QTest::newRow("the same name") << "s.txt";
    QTest::newRow("the same name through the folder") << "./s.txt";
    QTest::newRow("a link to the sample") << "link.txt";
    QTest::newRow("a second name of the sample") << "second.txt";
}

// Nothing is written, and the message names both files.
void ReportTest::refusesTheSampleAsTheReport() {
    QFETCH(QString, output);
    const CellText row = [](int i) { return Integer(i); };
    const QString sample = WriteSample("s.txt", MakeTable(row, row));
    const QByteArray bytes = SampleFileBytes(MakeTable(row, row));
    for (const char* name : {"link.txt", "second.txt"}) QFile::remove(folder.filePath(name));
    QVERIFY(QFile::link("s.txt", folder.filePath("link.txt")));
    QCOMPARE(link(QFile::encodeName(sample).constData(),
                  QFile::encodeName(folder.filePath("second.txt")).constData()),
             0);
    const Run run = Sample2d({"--report", "s.txt", "-o", output});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "sample2d: " + output + ": это файл выборки s.txt, отчёт не записан\n");
    QFile file(sample);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    QCOMPARE(QFileInfo(folder.filePath("link.txt")).symLinkTarget(), sample);
}

// The report takes the place of the file the link leads to, in that file's folder, as an editor
// saves through a link; the link stays a link and nothing is left beside either.
void ReportTest::replacesTheFileThatALinkLeadsTo() {
    const CellText row = [](int i) { return Integer(i); };
    const QString sample = WriteSample("good.txt", MakeTable(row, row));
    const QDir reports(folder.filePath("reports"));
    QVERIFY(reports.mkpath("."));
    WriteFile(reports.filePath("report.pdf"), "old content");
    struct stat before;
    QCOMPARE(stat(QFile::encodeName(reports.filePath("report.pdf")).constData(), &before), 0);
    const QString linkName = folder.filePath("to-report.pdf");
    QFile::remove(linkName);
    QVERIFY(QFile::link("reports/report.pdf", linkName));
    const Run run = Sample2d({"--report", sample, "-o", linkName});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(QFileInfo(linkName).symLinkTarget(), reports.filePath("report.pdf"));
    QFile report(reports.filePath("report.pdf"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(report.readAll().startsWith("%PDF-"));
    struct stat after;
    QCOMPARE(stat(QFile::encodeName(reports.filePath("report.pdf")).constData(), &after), 0);
    QVERIFY(after.st_ino != before.st_ino);
    QCOMPARE(reports.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"report.pdf"});
}

void ReportTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no report file") << QStringList{"--report", "good.txt"};
    QTest::newRow("no sample file") << QStringList{"-o", "out.pdf", "--report"};
    QTest::newRow("-o without its file") << QStringList{"--report", "good.txt", "-o"};
    QTest::newRow("one digit, fewer than the window offers")
        << QStringList{"--report", "good.txt", "-o", "a.pdf", "--digits", "1"};
    QTest::newRow("too many digits")
        << QStringList{"--report", "good.txt", "-o", "a.pdf", "--digits", "16"};
    QTest::newRow("digits that are no number")
        << QStringList{"--report", "good.txt", "-o", "a.pdf", "--digits", "4x"};
    QTest::newRow("two names") << QStringList{"--report", "good.txt", "-o",     "a.pdf",
                                              "--name",   "A",        "--name", "B"};
    QTest::newRow("an unknown option")
        << QStringList{"--report", "good.txt", "-o", "a.pdf", "--print"};
    QTest::newRow("econometrics twice")
        << QStringList{"--report", "good.txt", "-o", "a.pdf", "--econometrics", "--econometrics"};
    QTest::newRow("a second sample") << QStringList{"--report", "good.txt", "-o", "a.pdf", "b.txt"};
}

void ReportTest::badUsage() {
    QFETCH(QStringList, arguments);
    const Run run = Sample2d(arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith("sample2d: "), qPrintable(run.err));
    QVERIFY(run.err.contains("sample2d --help"));
    QVERIFY(!QFile::exists(folder.filePath("a.pdf")));
}

// Under a limit of the address space from too little to enough, each run writes its report or
// says that memory ran out, with nothing written; none is ended by a signal, as a PDF engine
// that fails once more while its painter is destroyed would end it.
void ReportTest::underAMemoryLimitItReportsOrSaysSo() {
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer reserves more address space than any of these limits");
#endif
    const QString sample = WriteSample(
        "limited.txt",
        MakeTable([](int i) { return Integer(i); }, [](int i) { return Integer(i * 7 % 13); }));
    bool wrote = false;
    bool ranOut = false;
    for (int kilobytes = 80000; kilobytes <= 300000; kilobytes += 5000) {
        const QString pdf = folder.filePath("limited.pdf");
        QFile::remove(pdf);
        const Run run = Sample2d({"-c", QString("ulimit -v %1; exec \"$0\" \"$@\"").arg(kilobytes),
                                  SAMPLE2D_PROGRAM, "--report", sample, "-o", pdf},
                                 "sh");
        // The dynamic loader found no room for the program: it never ran.
        if (run.exitCode == 127) continue;
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2,
                 qPrintable(QString("limit %1 KiB: exit %2").arg(kilobytes).arg(run.exitCode)));
        if (run.exitCode == 0) {
            wrote = true;
            QVERIFY(QFileInfo(pdf).size() > 0);
        } else {
            ranOut = true;
            QVERIFY2(run.err.contains("sample2d: "), qPrintable(run.err));
            QVERIFY(!QFile::exists(pdf));
        }
    }
    QVERIFY(wrote);
    QVERIFY(ranOut);
}

SAMPLE2D_WINDOW_TEST_MAIN(ReportTest)
#include "report_test.moc"
