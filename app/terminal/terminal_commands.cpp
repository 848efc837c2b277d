// SPDX-License-Identifier: GPL-3.0-or-later

#include "terminal_commands.h"

#include <array>
#include <new>
#include <string_view>

#include "app/cp1251.h"
#include "app/terminal/check_command.h"
#include "app/terminal/steps_command.h"
#include "app/terminal/terminal_output.h"
#include "app/user_texts.h"
#include "sample_file/sample_file.h"
#include "stats/calculation.h"

namespace {

// The help text, with the range of --digits as the parsers take it.
std::string HelpText() {
    return std::string(
               "Использование: sample2d [ФАЙЛ]\n"
               "         или:  sample2d --print ФАЙЛ...\n"
               "         или:  sample2d --steps [--tsv] [--digits N] ФАЙЛ...\n"
               "                        [--forecast K | --xp X]\n"
               "         или:  sample2d --check ФАЙЛ ОТВЕТЫ [--show] [--forecast K | --xp X]\n"
               "         или:  sample2d --report ФАЙЛ -o ОТЧЁТ.pdf [--name ТЕКСТ] [--digits N]\n"
               "                        [--forecast K | --xp X] [--econometrics]\n"
               "Расчет параметров двумерной выборки из 50 пар (x, y).\n"
               "\n"
               "Без параметров открывает окно программы. С ФАЙЛОМ открывает окно и импортирует\n"
               "выборку из него, как команда «Файл → Импорт выборки».\n"
               "\n"
               "  --print ФАЙЛ...  без окна: импортировать выборку из каждого файла, рассчитать "
               "её\n"
               "                   и вывести строку: имя файла, затем x̄, ȳ, R(x,y), r(x,y), a1 и "
               "a0\n"
               "                   через табуляцию; при ошибке после показанных до неё значений\n"
               "                   следует текст ошибки\n"
               "  --steps ФАЙЛ...  без окна: вывести ход решения для каждого файла (таблицу, "
               "суммы,\n"
               "                   средние, дисперсии, r, уравнения регрессии, проверку "
               "значимости\n"
               "                   и доверительный интервал для ρ)\n"
               "  --tsv            с --steps: вместо хода решения по строке на величину: имя "
               "файла,\n"
               "                   имя величины, значение, точное значение (30 цифр), текст\n"
               "                   главного окна, примечание — через табуляцию\n"
               "  --check ФАЙЛ ОТВЕТЫ\n"
               "                   без окна: проверить значения студента из файла ОТВЕТЫ (строки\n"
               "                   «имя = значение») по решению для выборки из ФАЙЛА; строка на\n"
               "                   ответ: имя, значение, вердикт, точное значение, пояснение\n"
               "  --show           с --check: показать точные значения\n"
               "  --forecast K     с --steps, --check или --report: прогноз в точке x_p = K·x̄,\n"
               "                   K > 0 (по умолчанию K = 1,07); число записывается, как\n"
               "                   в ячейке\n"
               "  --xp X           с --steps, --check или --report: прогноз в точке x_p = X;\n"
               "                   вместе с --forecast не задаётся\n"
               "  --report ФАЙЛ -o ОТЧЁТ.pdf\n"
               "                   без окна: записать отчёт о выборке из ФАЙЛА в ОТЧЁТ.pdf (формат "
               "A4):\n"
               "                   выборку, результаты, ход решения и диаграмму рассеивания\n"
               "  --name ТЕКСТ     с --report: строка «Выполнил: ТЕКСТ» в отчёте\n"
               "  --econometrics   с --report: вторая страница — остатки, F- и t-критерии,\n"
               "                   ошибка аппроксимации, эластичность и прогноз; прогноз\n"
               "                   с его интервалом на диаграмме\n"
               "  --digits N       с --steps или --report: значащих цифр (от ") +
           std::to_string(FewestShownDigits) + " до " + std::to_string(MostShownDigits) +
           ", по умолчанию " + std::to_string(DefaultShownDigits) +
           ")\n"
           "  --help           показать эту справку и выйти\n"
           "  --version        показать версию и выйти\n"
           "  --               конец параметров: дальше только имена файлов\n"
           "\n"
           "Десятичный разделитель берётся из региональных настроек (LC_ALL, LC_NUMERIC, LANG).\n"
           "Код выхода: 0, если все файлы рассчитаны; 1, если хотя бы один не рассчитан\n"
           "или вывод не записан; 2 при неверном вызове или внутренней ошибке.\n"
           "Для --check: 0, если все ответы приняты; 1, если какой-то неверен, строка\n"
           "ответов не прочитана или вывод не записан; 2, если файл не прочитан.\n";
}

// The six value labels of a window that has just been opened, in the window's order, and the
// failure's message.
class ShownResults : public CalcReceiver {
public:
    void ShowResult(ResultLabel label, const std::string& text) override {
        texts_[ResultIndex(label)] = text;
    }
    void ShowInputError(std::optional<SampleCell>) override { failure_ = InputErrorText; }
    void SetDiagramEnabled(bool) override {}
    // A failure before the calculation, in UTF-8.
    void ShowFileError(const std::string& message) { failure_ = message; }

    bool Failed() const { return !failure_.empty(); }

    // The fields after the file name, in UTF-8.
    std::string Fields() const {
        std::string fields;
        for (const std::string& text : texts_) fields += "\t" + Utf8FromCp1251(text);
        if (Failed()) fields += "\t" + failure_;
        return fields;
    }

private:
    std::array<std::string, ResultTable.size()> texts_;
    // In UTF-8.
    std::string failure_;
};

ShownResults Results(const std::string& fileName) {
    ShownResults results;
    SampleTable table;
    try {
        table = ReadSampleTable(fileName);
    } catch (const Error& error) {
        results.ShowFileError(Utf8ErrorText(error));
        return results;
    } catch (const std::bad_alloc&) {
        // A file whose cells do not fit into memory fails alone; the next one is read all the same.
        results.ShowFileError(OutOfMemoryText);
        return results;
    }
    CalcState state;
    Calculate(table, state, results);
    return results;
}

}  // namespace

bool PrintResults(const std::vector<std::string>& files, TerminalOutput& out) {
    bool allCalculated = true;
    for (const std::string& file : files) {
        const ShownResults results = Results(file);
        allCalculated = allCalculated && !results.Failed();
        out.Write(TerminalFileName(file) + results.Fields() + "\n");
    }
    return allCalculated;
}

namespace {

// The commands that write to the standard output.
int Answer(const CommandLine& commandLine, TerminalOutput& out) {
    switch (commandLine.command) {
        case CommandLine::Command::Help:
            out.Write(HelpText());
            return ExitAllCalculated;
        case CommandLine::Command::Version:
            out.Write("sample2d " SAMPLE2D_VERSION "\n");
            return ExitAllCalculated;
        case CommandLine::Command::Print:
            return PrintResults(commandLine.files, out) ? ExitAllCalculated : ExitSomeFailed;
        case CommandLine::Command::Check:
            return RunCheckCommand(commandLine.files[0], commandLine.files[1], commandLine.show,
                                   commandLine.forecast, out);
        case CommandLine::Command::Steps:
            return PrintSteps(commandLine, out);
        case CommandLine::Command::BadUsage:  // answered before, with no output
        case CommandLine::Command::Window:    // no terminal command: RunProgram sends none here
            break;
    }
    return ReportBadUsage("нужно окно");
}

}  // namespace

int RunTerminalCommand(const CommandLine& commandLine) {
    // Told on stderr alone: the standard output, closed or not, is none of its business.
    if (commandLine.command == CommandLine::Command::BadUsage) {
        return ReportBadUsage(commandLine.problem);
    }
    TerminalOutput out(stdout);
    return out.Finish(RunCatchingEveryException([&] { return Answer(commandLine, out); }));
}
