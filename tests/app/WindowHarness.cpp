#include "WindowHarness.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace orvessa::app;

DatabaseSource FixtureSource(const QString &fixture, const QString &folder)
{
    return {.resourceName = fixture + QStringLiteral(".mdb"),
            .resourceType = QStringLiteral("fixtures"),
            .workingFolder = [folder] { return folder; }};
}

QByteArray FixtureBytes(const QString &fixture)
{
    QFile file(QStringLiteral(":/fixtures/%1.mdb").arg(fixture));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString FileWhereAFolderShouldBe(const QTemporaryDir &temporary)
{
    const QString path = temporary.filePath(QStringLiteral("file"));
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}

QString FreshPictureFolder()
{
    const QString images = QCoreApplication::applicationDirPath() + QStringLiteral("/images");
    QDir(images).removeRecursively();
    return QDir().mkpath(images) ? images : QString();
}

QString FocusName()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

void PressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

MessageLog::MessageLog()
{
    SetMessageSink([this](const QString &text, MessageKind kind) {
        messages.append({text, kind});
        return answer;
    });
}

MessageLog::~MessageLog()
{
    SetMessageSink({});
}

QStringList MessageLog::texts() const
{
    QStringList result;
    for (const Message &message : messages)
        result.append(message.text);
    return result;
}

StartedWindow::StartedWindow(const QString &fixture, QString workingFolder)
    : folder(workingFolder.isEmpty() ? temporary.path() : std::move(workingFolder))
{
    CreateForm1(FixtureSource(fixture, folder));
}

StartedWindow::StartedWindow(EmbeddedEdition)
    : folder(temporary.path())
{
    CreateForm1({.workingFolder = [folder = folder] { return folder; }});
}

bool StartedWindow::showActive() const
{
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}

bool StartedWindow::showExposed() const
{
    Form1->show();
    return QTest::qWaitForWindowExposed(Form1);
}

QStringList StartedWindow::listedTitles() const
{
    const QAbstractItemModel *model = grid()->model();
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->index(row, 1).data().toString());
    return titles;
}

void StartedWindow::search(const QString &mode, const QString &typed) const
{
    child<QComboBox>("ComboBox1")->setCurrentText(mode);
    child<QLineEdit>("searchkeyword")->setText(typed);
    child<QPushButton>("Button_Search")->click();
}

void StartedWindow::clickCell(int row, int column) const
{
    DBGrid *grid = this->grid();
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

StartedWindow::~StartedWindow()
{
    delete Form1;
    Form1 = nullptr;
}
