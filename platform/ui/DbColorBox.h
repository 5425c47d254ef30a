// Data-aware colour list: the field holds the colour as text ("clRed", "$00BBGGRR").
#pragma once

#include "platform/ui/DataControl.h"

#include <QColor>
#include <QComboBox>

namespace kiv::platform::ui {

class DbColorBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DbColorBox(QWidget* parent = nullptr);

    // Invalid when the field holds no readable colour.
    [[nodiscard]] QColor color() const;
    void reload();

private:
    void choose(int index);
    [[nodiscard]] int addColor(const QString& text, const QColor& color);
    bool m_loading = false;
    int m_standardCount = 0;
};

} // namespace kiv::platform::ui
