// A picker whose list drops down in columns (code, name, description), filled
// with rows as a code table's list fills it, offscreen: once into a new
// picker, and again into a picker that holds as many rows already (a
// refill); then the list drops down, which sizes its columns. The time
// should grow with the rows, not with their square. The picker stands alone
// and its rows are made up (Thai texts as long as a code table's, 40 and
// 400 of them) so that the growth with the rows shows, rather than read
// from the shipped code tables; how the screens that hold such pickers
// open on the shipped installation is screen_open_bench's to measure.

#include "ui/fields/typed_chooser.h"
#include "ui/grid/side_list.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QList<QStringList> codeRows(int count) {
  QList<QStringList> rows;
  for (int i = 0; i < count; ++i)
    rows << QStringList{QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                        QStringLiteral("ผ่อนผันการชำระหนี้ แบบที่ %1").arg(i + 1),
                        QStringLiteral("ขยายเวลาชำระหนี้เงินต้นและดอกเบี้ยออกไป %1 ปี ตามมติคณะกรรมการ").arg(i % 9 + 1)};
  return rows;
}

void dropDown(QComboBox* combo) {
  combo->showPopup();
  combo->hidePopup();
}

std::unique_ptr<QComboBox> picker() {
  auto combo = std::make_unique<QComboBox>();
  ui::listInColumns(combo.get(), {QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("คำอธิบาย")}, 640);
  return combo;
}

void BM_FillNewPicker(benchmark::State& state) {
  const QList<QStringList> rows = codeRows(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<QComboBox> combo = picker();
    state.ResumeTiming();
    ui::offerRows(combo.get(), rows);
    dropDown(combo.get());
    benchmark::DoNotOptimize(combo->count());
    state.PauseTiming();
    combo.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillNewPicker)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_RefillPicker(benchmark::State& state) {
  const QList<QStringList> rows = codeRows(int(state.range(0)));
  std::unique_ptr<QComboBox> combo = picker();
  ui::offerRows(combo.get(), rows);
  for (auto _ : state) {
    ui::offerRows(combo.get(), rows);
    dropDown(combo.get());
    benchmark::DoNotOptimize(combo->count());
  }
}
BENCHMARK(BM_RefillPicker)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
