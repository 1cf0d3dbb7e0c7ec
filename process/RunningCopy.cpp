#include "orvessa/process/RunningCopy.h"

#include "BringForward.h"
#include "RunningCopyRequest.h"

#include <QTimer>

#include <algorithm>

namespace orvessa::process {

namespace {
QByteArray &KeptLaunchToken()
{
    static QByteArray token;
    return token;
}
} // namespace

void KeepLaunchToken()
{
    // Where a launcher gives both (GLib's, on Wayland), they are the same.
    QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (token.isEmpty())
        token = qgetenv("DESKTOP_STARTUP_ID");
    KeptLaunchToken() = token;
}

QByteArray KeptShowRequest()
{
    return ShowRequestWith(KeptLaunchToken());
}

bool IsLaunchToken(const QByteArray &text)
{
    return !text.isEmpty() && std::size_t(text.size()) <= MostLaunchTokenBytes
           && std::all_of(text.begin(), text.end(),
                          [](char c) { return c > ' ' && c <= '~' && c != '"' && c != '\\'; });
}

QByteArray ShowRequestWith(const QByteArray &launchToken)
{
    if (!IsLaunchToken(launchToken))
        return QByteArray(ShowRequest);
    return "show " + launchToken + '\n';
}

std::optional<QByteArray> LaunchTokenOfShowRequest(const QByteArray &received)
{
    if (received == ShowRequest)
        return QByteArray();
    const QByteArray withToken = "show ";
    if (!received.startsWith(withToken) || !received.endsWith('\n') || received.count('\n') != 1)
        return std::nullopt;
    QByteArray token = received.sliced(withToken.size(), received.size() - withToken.size() - 1);
    if (!IsLaunchToken(token))
        token.clear();
    return token;
}

QString RunningCopySocketPath(const QString &folder)
{
    return folder + u'/' + QLatin1String(RunningCopySocketName);
}

RunningCopyListener::~RunningCopyListener()
{
    close();
}

void RunningCopyListener::hold(QObject *request)
{
    std::erase_if(requests_, [](const QPointer<QObject> &held) { return held.isNull(); });
    if (requests_.size() >= MostHeldRequests) {
        // The oldest goes: a flood of silent connections must not keep out
        // the copy that asks.
        requests_.front()->deleteLater();
        requests_.erase(requests_.begin());
    }
    requests_.emplace_back(request);
    QTimer::singleShot(RequestTimeoutMs, request, &QObject::deleteLater);
}

std::optional<QByteArray> RunningCopyListener::answerTo(const QByteArray &received)
{
    if (!received.contains('\n') && std::size_t(received.size()) < MostRequestBytes)
        return std::nullopt;
    const std::optional<QByteArray> launchToken = LaunchTokenOfShowRequest(received);
    if (!launchToken || !window_)
        return QByteArray();
    BringForward(*window_, *launchToken);
    return QByteArray(ShownAnswer);
}

} // namespace orvessa::process
