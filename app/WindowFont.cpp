#include "WindowFont.h"

#include <QStringList>

namespace orvessa::app {

QFont WindowFont()
{
    static const bool substituted = [] {
        const QStringList substitutes{QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"),
                                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")};
        QFont::insertSubstitutions(QStringLiteral("宋体"), substitutes);
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    return font;
}

} // namespace orvessa::app
