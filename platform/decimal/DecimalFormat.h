// A display format of Decimal::format read once.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <QStringView>
#include <memory>

namespace kiv::platform {

// The pattern of Decimal::format read once, for a screen that shows many values alike (format() reads
// its pattern at every call). Throws DecimalError as format() does for an exponent.
class DecimalFormat {
public:
    explicit DecimalFormat(QStringView pattern);
    [[nodiscard]] QString apply(const Decimal& value) const;

private:
    struct Layouts;
    std::shared_ptr<const Layouts> m_layouts;   // none: the plain text
};

} // namespace kiv::platform
