// The plugin Qt's Wayland client loads for the title bar named "orvessa".

#include "TitleBar.h"

#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>

namespace orvessa::decoration {

class TitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QWaylandDecorationFactoryInterface_iid FILE "TitleBarPlugin.json")

public:
    QtWaylandClient::QWaylandAbstractDecoration *create(const QString &, const QStringList &) override
    {
        return new TitleBar;
    }
};

} // namespace orvessa::decoration

#include "TitleBarPlugin.moc"
