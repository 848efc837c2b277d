// SPDX-License-Identifier: GPL-3.0-or-later

// The report's diagram and solution as a teacher reads them: no point of the diagram on its
// frame, the axes named x and y, and no value of the solution alone on a line. The chart is
// painted as the report fills it; the page is sample2d --report's PDF, its words read back
// with their places by pdftotext.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/chart_widget.h"
#include "app/report/chart_filling.h"
#include "app/report/report_content.h"
#include "app/tests/program_run.h"
#include "app/tests/window_test_support.h"
#include "check/tests/samples.h"
#include "stats/calculation.h"
#include "stats/diagram_data.h"
#include "stats/number_text.h"
#include "stats/tests/cell_texts.h"

namespace {

// The page's width between its margins at 96 dpi: the report's chart at its own proportions
// and at the smallest height it is drawn with.
const QSize ReportChartSize(680, 422);
const QSize LowestReportChartSize(680, 250);
// A marker's pixels stay this far from the frame's lines.
constexpr int Clearance = 4;
// The margin around the points is a few percent of the plot, not more.
constexpr int MostMarginPercent = 8;

class NoResults : public CalcReceiver {
public:
    void ShowResult(ResultLabel, const std::string&) override {}
    void ShowInputError(std::optional<SampleCell>) override {}
    void SetDiagramEnabled(bool) override {}
};

SampleTable Linear() {
    return MakeTable([](int i) { return Integer(i); }, [](int i) { return Integer(2 * i + 1); });
}

// Two x values a unit apart at one billion: the x range is narrow beside its values.
SampleTable TwoValuesOfX() {
    return MakeTable([](int i) { return Integer(i <= 25 ? 1000000000 : 1000000001); },
                     [](int i) { return Integer(i) + ",5"; });
}

QByteArray SampleFileBytes(const SampleTable& table) {
    QByteArray bytes;
    for (int row = 1; row <= SampleSize; ++row) {
        bytes += QByteArray::fromStdString(table.X(row)) + "\t" +
                 QByteArray::fromStdString(table.Y(row)) + "\r\n";
    }
    return bytes;
}

struct Word {
    QRectF box;
    QString text;
};

// Points between two words that pdftotext reports apart although nothing parts them.
constexpr double TouchingWords = 0.01;

// pdftotext -bbox-layout's lines, each a list of words, in reading order.
std::vector<std::vector<Word>> PageLines(const QByteArray& html) {
    std::vector<std::vector<Word>> lines;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement()) continue;
        if (xml.name() == u"line") {
            lines.emplace_back();
        } else if (xml.name() == u"word") {
            const auto at = [&](const char* name) {
                return xml.attributes().value(QString(name)).toDouble();
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            const QString text = xml.readElementText();
            // A subscript or an exponent is a word of its own that touches the one before.
            if (!lines.back().empty() &&
                std::abs(lines.back().back().box.right() - box.left()) < TouchingWords) {
                lines.back().back().box |= box;
                lines.back().back().text += text;
            } else {
                lines.back().push_back({box, text});
            }
        }
    }
    return lines;
}

bool IsNumber(const QString& text) {
    static const QRegularExpression number("^[-−]?\\d+(,\\d+)?$");
    return number.match(text).hasMatch();
}

QRectF Around(const std::vector<Word>& words) {
    QRectF box;
    for (const Word& word : words) box |= word.box;
    return box;
}

// The words of the page between the top of the first word `from` and the top of the first word
// `to` below it.
std::vector<Word> WordsBetween(const std::vector<std::vector<Word>>& lines, const QString& from,
                               const QString& to) {
    std::vector<Word> words;
    for (const auto& line : lines) words.insert(words.end(), line.begin(), line.end());
    const auto start = std::find_if(words.begin(), words.end(),
                                    [&](const Word& word) { return word.text == from; });
    if (start == words.end()) return {};
    const double top = start->box.top();
    double bottom = 1e9;
    for (const Word& word : words) {
        if (word.text == to && word.box.top() > top) bottom = std::min(bottom, word.box.top());
    }
    std::vector<Word> between;
    for (const Word& word : words) {
        if (word.box.top() >= top && word.box.bottom() <= bottom) between.push_back(word);
    }
    return between;
}

// The step's value with the sign before it and the word before that (or its last two words
// where no sign stands between them): what must share a line.
QStringList Ending(const QString& step) {
    const QStringList words = step.split(' ');
    const QString beforeLast = words.size() >= 2 ? words[words.size() - 2] : QString();
    const bool signBefore = beforeLast.size() == 1 && !beforeLast.front().isLetterOrNumber();
    return words.mid(std::max<qsizetype>(0, words.size() - (signBefore ? 3 : 2)));
}

bool HasRun(const std::vector<Word>& line, const QStringList& run) {
    for (std::size_t start = 0; start + run.size() <= line.size(); ++start) {
        bool all = true;
        for (qsizetype i = 0; i < run.size(); ++i) all = all && line[start + i].text == run[i];
        if (all) return true;
    }
    return false;
}

bool StartsWith(const std::vector<Word>& line, const QStringList& run) {
    if (line.size() < static_cast<std::size_t>(run.size())) return false;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (line[static_cast<std::size_t>(i)].text != run[i]) return false;
    }
    return true;
}

// A value and its sign may start a line of their own only when the word before them ends the
// line above, and the three together are wider than that line's whole width.
bool TooWideTogether(const std::vector<Word>& above, const std::vector<Word>& line) {
    const double together = above.back().box.width() + line[0].box.width() + line[1].box.width();
    return together > Around(above).width();
}

}  // namespace

Q_DECLARE_METATYPE(SampleTable)

class ReportChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noMarkerTouchesTheFrame_data();
    void noMarkerTouchesTheFrame();
    void axesAreNamed_data();
    void axesAreNamed();
    void valuesStayWithTheirSteps_data();
    void valuesStayWithTheirSteps();

private:
    std::vector<std::vector<Word>> ReportLines(const SampleTable& table, int digits);

    QTemporaryDir folder;
    QTemporaryDir runtime;
};

void ReportChartTest::initTestCase() {
    QVERIFY(folder.isValid());
    QVERIFY(runtime.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SetDecimalMark(',');
}

// The page of sample2d --report, run without a display as a student runs it.
std::vector<std::vector<Word>> ReportChartTest::ReportLines(const SampleTable& table, int digits) {
    const QString sample = folder.filePath("sample.txt");
    WriteFile(sample, SampleFileBytes(table));
    const QString pdf = folder.filePath("report.pdf");
    QProcessEnvironment environment = WithoutDisplay("ru_RU.UTF-8");
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    const Run run = RunInFolder(
        SAMPLE2D_PROGRAM, {"--report", sample, "-o", pdf, "--digits", QString::number(digits)},
        folder.path(), environment, 60000);
    if (run.exitCode != 0) return {};
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-bbox-layout", "-enc", "UTF-8", pdf, "-"});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) return {};
    return PageLines(pdftotext.readAllStandardOutput());
}

void ReportChartTest::noMarkerTouchesTheFrame_data() {
    QTest::addColumn<SampleTable>("table");
    QTest::addColumn<QSize>("size");
    for (const auto& [name, table] : Samples()) {
        QTest::newRow(name) << table << ReportChartSize;
        QTest::addRow("%s, lowest", name) << table << LowestReportChartSize;
    }
    QTest::newRow("linear") << Linear() << ReportChartSize;
    QTest::newRow("two values of x") << TwoValuesOfX() << ReportChartSize;
}

// Inside the frame's lines, the markers' red and black keep clear of them on every side, by
// a few percent of the plot.
void ReportChartTest::noMarkerTouchesTheFrame() {
    QFETCH(SampleTable, table);
    QFETCH(QSize, size);
    ChartWidget chart;
    CalcState state;
    NoResults results;
    Calculate(table, state, results);
    ChartFilling filling(chart);
    Diagram(table, state, filling);
    chart.resize(size);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.Paint(painter);
    painter.end();

    const QRect inside = chart.PlotArea().adjusted(1, 1, -1, -1);
    QRect markers;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == qRgb(255, 0, 0) || pixel == qRgb(0, 0, 0)) markers |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!markers.isEmpty());
    const int gaps[] = {markers.left() - inside.left(), inside.right() - markers.right(),
                        markers.top() - inside.top(), inside.bottom() - markers.bottom()};
    const int lengths[] = {inside.width(), inside.width(), inside.height(), inside.height()};
    for (int side = 0; side < 4; ++side) {
        QVERIFY2(gaps[side] >= Clearance, qPrintable(QString::number(side)));
        QVERIFY2(gaps[side] * 100 <= lengths[side] * MostMarginPercent,
                 qPrintable(QString::number(side)));
    }
}

void ReportChartTest::axesAreNamed_data() {
    QTest::addColumn<SampleTable>("table");
    QTest::newRow("direct") << Samples().front().table;
    QTest::newRow("linear") << Linear();
}

// On the page, «x» stands below the bottom axis' numbers and within their width, «y» left of
// the left axis' numbers and within their height; the diagram holds no other x or y.
void ReportChartTest::axesAreNamed() {
    QFETCH(SampleTable, table);
    const std::vector<Word> diagram = WordsBetween(ReportLines(table, 4), "Диаграмма", "регрессия");
    QVERIFY(!diagram.empty());
    std::vector<Word> numbers;
    std::vector<Word> xs;
    std::vector<Word> ys;
    for (const Word& word : diagram) {
        if (IsNumber(word.text)) numbers.push_back(word);
        if (word.text == "x") xs.push_back(word);
        if (word.text == "y") ys.push_back(word);
    }
    QCOMPARE(xs.size(), std::size_t{1});
    QCOMPARE(ys.size(), std::size_t{1});
    double lowest = 0;
    for (const Word& number : numbers) lowest = std::max(lowest, number.box.top());
    std::vector<Word> bottomLabels;
    std::vector<Word> leftLabels;
    for (const Word& number : numbers)
        (number.box.top() > lowest - 1 ? bottomLabels : leftLabels).push_back(number);
    QVERIFY(bottomLabels.size() >= 3);
    QVERIFY(leftLabels.size() >= 3);
    const QRectF bottom = Around(bottomLabels);
    const QRectF left = Around(leftLabels);
    const QRectF x = xs.front().box;
    const QRectF y = ys.front().box;
    QVERIFY(x.top() >= bottom.bottom());
    QVERIFY(bottom.left() < x.center().x() && x.center().x() < bottom.right());
    QVERIFY(y.right() <= left.left());
    QVERIFY(left.top() < y.center().y() && y.center().y() < left.bottom());
}

void ReportChartTest::valuesStayWithTheirSteps_data() {
    QTest::addColumn<SampleTable>("table");
    QTest::addColumn<int>("digits");
    for (const auto& [name, table] : Samples()) {
        QTest::newRow(name) << table << 4;
        QTest::addRow("%s, 15 digits", name) << table << 15;
    }
}

// However a step wraps in its column, its value shares a line with the sign and the word
// before it: the ρ interval's lines are the longest.
void ReportChartTest::valuesStayWithTheirSteps() {
    QFETCH(SampleTable, table);
    QFETCH(int, digits);
    const std::vector<std::vector<Word>> lines = ReportLines(table, digits);
    QVERIFY(!lines.empty());
    for (const PageText& text : BuildReportContent(table, digits, QString()).solution) {
        const QString& step = text.Characters();
        const QStringList ending = Ending(step);
        bool found = false;
        for (std::size_t i = 0; i < lines.size() && !found; ++i) {
            found = HasRun(lines[i], ending) ||
                    (i > 0 && ending.size() == 3 && StartsWith(lines[i], ending.mid(1)) &&
                     !lines[i - 1].empty() && lines[i - 1].back().text == ending.front() &&
                     TooWideTogether(lines[i - 1], lines[i]));
        }
        QVERIFY2(found, qPrintable(step));
    }
}

SAMPLE2D_WINDOW_TEST_MAIN(ReportChartTest)
#include "report_chart_test.moc"
