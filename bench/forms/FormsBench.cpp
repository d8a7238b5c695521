// Markup rendering of a typical message and theming a window of 200 controls.

#include "ui/forms/tests/ChromeTestSkin.h"
#include "ui/forms/CtlForm.h"
#include "ui/forms/MarkupRenderer.h"
#include "ui/forms/MdlWQForm.h"

#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Holds an ampersand, CRLF line breaks and Turkish letters, so the conversion meets characters
// that markup has to treat specially and not only plain words.
const QString kMessage = QStringLiteral("Ayşe & Oğlu Ltd. Şti. için 2026/0148 numaralı fiş silinecek.\r\n"
                                        "Tutar: 12.450,75 TL\r\nSilinen fiş geri alınamaz. Devam edilsin mi?");

void BM_PlainMessageToMarkup(benchmark::State &state)
{
    for (auto _ : state) {
        // The string is built and freed in each pass, so allocation is part of the figure.
        QString m = MdlWQForm::plainTextToMarkup(kMessage, QStringLiteral("Consolas"), QStringLiteral("15"), QString(),
                                                 QString(), QStringLiteral("DarkBlue"));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_PlainMessageToMarkup);

void BM_RenderTypicalMessage(benchmark::State &state)
{
    // The markup is prepared once, so that the loop times toRichText without the conversion
    // measured by BM_PlainMessageToMarkup.
    const QString m = MdlWQForm::plainTextToMarkup(kMessage, QStringLiteral("Consolas"), QStringLiteral("15"), QString(),
                                                   QString(), QStringLiteral("DarkBlue"));
    for (auto _ : state) {
        QString html = MarkupRenderer::toRichText(m);
        benchmark::DoNotOptimize(html);
    }
}
BENCHMARK(BM_RenderTypicalMessage);

void BM_RenderAndLayOutTypicalMessage(benchmark::State &state)
{
    const QString m = MdlWQForm::plainTextToMarkup(kMessage, QStringLiteral("Consolas"), QStringLiteral("15"), QString(),
                                                   QString(), QStringLiteral("DarkBlue"));
    for (auto _ : state) {
        // A new document each time, because one kept across passes could reuse its earlier layout.
        QTextDocument doc;
        doc.setHtml(MarkupRenderer::toRichText(m));
        // A fixed width makes the text wrap; without it the long lines would be laid out unbroken.
        doc.setTextWidth(360);
        // QTextDocument lays out lazily. Asking for the size forces the layout to finish, so
        // dropping this call would leave most of that work unmeasured.
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_RenderAndLayOutTypicalMessage);

void BM_ThemeWindowOf200Controls(benchmark::State &state)
{
    QDialog w;
    w.resize(800, 600);
    auto *chrome = new CtlForm(&w);
    chrome->setColorText(chrometest::colorText());
    for (int i = 0; i < 200; ++i) {
        // Gives an even mix of control types. As 200 is 33 * 6 + 2, there are 34 line edits, 34
        // labels and 33 of each other type.
        switch (i % 6) {
        // The dialog is the parent of each control and deletes it when w goes out of scope, so the
        // pointers need not be kept.
        case 0: new QLineEdit(&w); break;
        case 1: new QLabel(QStringLiteral("Etiket"), &w); break;
        case 2: new QPushButton(QStringLiteral("Tamam"), &w); break;
        case 3: new QCheckBox(QStringLiteral("Seçim"), &w); break;
        case 4: new QComboBox(&w); break;
        default: new QGroupBox(QStringLiteral("Grup"), &w); break;
        }
    }
    // The same controls are themed again in every pass. From the second pass on they already carry
    // the theme, so the figure is mostly that of re-theming.
    for (auto _ : state)
        chrome->InitParentControlProperties(&w);
}
BENCHMARK(BM_ThemeWindowOf200Controls)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State &state)
{
    QDialog w;
    w.resize(800, 600);
    auto *chrome = new CtlForm(&w);
    // Skin, measures and colours are set once, before the loop, which leaves refresh as the only
    // timed call.
    chrome->init(chrometest::drawnSkin(), SkinSlices::builtInMeasures(), chrometest::colorText());
    for (auto _ : state)
        chrome->refresh();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    // The benchmarks create widgets, which need a QApplication; a core application would not do.
    return benchsupport::runPlain<QApplication>(argc, argv);
}
