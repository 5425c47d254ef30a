// Data-aware check box: the field holds its checked or unchecked text ("SIM" / "NAO").
#pragma once

#include "platform/ui/DataControl.h"

#include <QCheckBox>

namespace kiv::platform::ui {

class DbCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    explicit DbCheckBox(const QString& caption, QWidget* parent = nullptr);

    // Several texts may count as checked: "SIM;S". The first is the one written.
    void setValueChecked(const QString& value) { m_checked = value; reload(); }
    [[nodiscard]] const QString& valueChecked() const { return m_checked; }
    void setValueUnchecked(const QString& value) { m_unchecked = value; reload(); }
    [[nodiscard]] const QString& valueUnchecked() const { return m_unchecked; }

    void reload();

protected:
    void nextCheckState() override;

private:
    void init();
    [[nodiscard]] static bool listed(const QString& list, const QString& value);

    QString m_checked = QStringLiteral("SIM");
    QString m_unchecked = QStringLiteral("NAO");
};

} // namespace kiv::platform::ui
