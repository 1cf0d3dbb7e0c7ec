// What the window adds to the work below it, for its two costly actions:
// - a click that shows the largest entry of a synthetic edition (decipher,
//   convert, show text and picture), beside reading that row from the query
//   and deciphering and converting its content without any widget;
// - a fuzzy search over 50,000 entries through the window (query, list,
//   layout, status text), beside the same query on the data layer alone.
// Both sides read the same database file in the same run.

#include "RatioReporter.h"

#include "EntryView.h"
#include "KeywordSearch.h"
#include "MessageBox.h"
#include "orvessa/app/Application.h"
#include "orvessa/app/Unit1.h"
#include "orvessa/process/WorkingFile.h"
#include "orvessa/text/AnsiCodePage.h"
#include "orvessa/crypto/Unit_DESCrypt.h"
#include "orvessa/data/Connection.h"
#include "orvessa/data/Query.h"
#include "orvessa_settings.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace orvessa::app;
using namespace orvessa::process;

namespace {

const char FullList[] = "Select * from data";
const char FuzzySearch[] = "Select * from data where 标题 like ? or 内容1 like ?";

QString SyntheticEdition(const QTemporaryDir &dir, int entries)
{
    const QString path = dir.filePath(QStringLiteral("synth%1.mdb").arg(entries));
    if (QProcess::execute(QStringLiteral(ORVESSA_EDITION_TOOL), {"synth", QString::number(entries), path}) != 0)
        throw std::runtime_error("orvessa-edition synth failed");
    return path;
}

// A picture like an edition's: a photograph-sized JPEG with some detail.
void WritePicture(const QString &path)
{
    QImage image(470, 289, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 470, 289);
    gradient.setColorAt(0, QColor(240, 220, 200));
    gradient.setColorAt(1, QColor(120, 60, 40));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QPoint(12 * i, 7 * i), 20 + i, 10 + i);
    painter.end();
    if (!image.save(path, "JPEG", 85))
        throw std::runtime_error("cannot write the picture");
}

// The window, started as the program starts it and then pointed at `edition`.
struct Window {
    QTemporaryDir working;
    Window(const QString &edition)
    {
        CreateForm1({.resourceName = QStringLiteral("empty.mdb"),
                     .resourceType = QStringLiteral("fixtures"),
                     .workingFolder = [this] { return working.path(); }});
        Form1->ADOConnection1.close();
        Form1->ADOConnection1.setConnectionString(WorkingConnectionString(edition).toStdString());
        button("Button_Refresh")->click();
        Form1->show();
        if (!QTest::qWaitForWindowExposed(Form1))
            throw std::runtime_error("the window did not show");
    }
    ~Window()
    {
        delete Form1;
        Form1 = nullptr;
    }
    static QPushButton *button(const char *name) { return Form1->findChild<QPushButton *>(name); }
};

struct DataLayer {
    orvessa::data::Connection connection;
    orvessa::data::Query query{connection};
    explicit DataLayer(const QString &edition)
    {
        connection.setConnectionString(WorkingConnectionString(edition).toStdString());
        query.addText(FullList);
        query.open();
    }
};

// The fixture of 375 synthetic entries; 50,000 are made once, when needed.
const QString Entries375 = QStringLiteral(ORVESSA_FIXTURE_DIR "/synth375.mdb");

const QString &Entries50000()
{
    static QTemporaryDir dir;
    static const QString path = SyntheticEdition(dir, 50000);
    return path;
}

// The row whose enciphered content is longest.
int LargestEntry(const orvessa::data::Query &query)
{
    int largest = 0;
    std::size_t size = 0;
    for (int row = 0; row < query.recordCount(); ++row) {
        const std::size_t length = query.value(row, ContentField).value_or("").size();
        if (length > size) {
            size = length;
            largest = row;
        }
    }
    return largest;
}

void BaselineClickToDisplay(benchmark::State &state)
{
    DataLayer data(Entries375);
    data.query.setCurrentRow(LargestEntry(data.query));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string content = data.query.fieldAsText(ContentField);
        const std::string picture = data.query.fieldAsText(PictureField);
        const std::string plain =
            DecryptHexText(orvessa::text::Utf8ToAnsi(content).value(), orvessa::settings::ContentKey);
        benchmark::DoNotOptimize(orvessa::text::AnsiToUtf8(plain));
        benchmark::DoNotOptimize(picture);
        bytes += content.size();
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}

void OursClickToDisplay(benchmark::State &state)
{
    Window window(Entries375);
    orvessa::data::Query &query = Form1->ADOQuery1;
    const int row = LargestEntry(query);
    const QString picture = PicturePath(QString::fromStdString(query.value(row, PictureField).value_or("")));
    QDir().mkpath(QFileInfo(picture).path());
    WritePicture(picture);

    auto *grid = Form1->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    const QModelIndex cell = grid->model()->index(row, 1);
    grid->scrollTo(cell);
    const QPoint where = grid->visualRect(cell).center();
    const std::size_t contentSize = query.value(row, ContentField).value_or("").size();
    std::size_t bytes = 0;
    for (auto _ : state) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, where);
        bytes += contentSize;
    }
    if (query.currentRow() != row)
        state.SkipWithError("the click did not reach the row");
    state.SetBytesProcessed(std::int64_t(bytes));
    QFile::remove(picture);
}

const QString SearchKeywords[] = {QStringLiteral("合谷"), QStringLiteral("头痛")};

void BaselineFuzzySearch(benchmark::State &state)
{
    DataLayer data(Entries50000());
    const std::string pattern = SearchPattern(SearchKeywords[state.range(0)]).toStdString();
    auto search = [&] {
        data.query.close();
        data.query.clearText();
        data.query.addText(FuzzySearch);
        data.query.setParameter(0, pattern);
        data.query.setParameter(1, pattern);
        data.query.open();
        benchmark::DoNotOptimize(data.query.recordCount());
        benchmark::DoNotOptimize(data.query.eof());
    };
    search(); // the first search of a connection also prepares its values
    for (auto _ : state)
        search();
    state.counters["found"] = data.query.recordCount();
}

void OursFuzzySearch(benchmark::State &state)
{
    Window window(Entries50000());
    Form1->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentText(QStringLiteral("模糊"));
    Form1->findChild<QLineEdit *>(QStringLiteral("searchkeyword"))->setText(SearchKeywords[state.range(0)]);
    QPushButton *search = Window::button("Button_Search");
    search->click(); // as beside
    for (auto _ : state)
        search->click();
    state.counters["found"] = Form1->ADOQuery1.recordCount();
}

} // namespace

BENCHMARK(BaselineClickToDisplay)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursClickToDisplay)->Unit(benchmark::kMicrosecond);
// 0: a keyword in a few titles; 1: one in nearly every entry's short text.
BENCHMARK(BaselineFuzzySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OursFuzzySearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    Application application(argc, argv);
    Application::setTitle(QStringLiteral("Orvessa"));
    int messages = 0;
    SetMessageSink([&messages](const QString &, MessageKind) {
        ++messages;
        return true;
    });
    benchmark::Initialize(&argc, argv);
    orvessa_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return messages == 0 ? 0 : 1;
}
