// Data-aware picture of a binary field (JPEG, PNG, BMP ...).
#pragma once

#include "platform/ui/DataControl.h"

#include <QImage>
#include <QLabel>

namespace kiv::platform::ui {

class DbImage : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit DbImage(QWidget* parent = nullptr);

    // Scaled to the control, keeping its proportions (on by default).
    void setStretch(bool on) { m_stretch = on; showImage(); }
    [[nodiscard]] const QImage& image() const { return m_image; }
    // Writes the picture into the field in the given format; false when it cannot be edited.
    [[nodiscard]] bool setImage(const QImage& image, const char* format = "JPG");
    void reload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showImage();
    QImage m_image;
    bool m_stretch = true;
};

} // namespace kiv::platform::ui
