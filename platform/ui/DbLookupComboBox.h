// Data-aware look-up list: the field holds a key of another dataset, the list shows its text.
#pragma once

#include "platform/ui/DataControl.h"

#include <QComboBox>
#include <QVariant>
#include <functional>

namespace kiv::platform::ui {

class DbLookupComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);

    // The dataset of the choices, its key field ("codigo") and the field shown ("descricao";
    // of "a;b" the first is shown).
    void setListSource(DataSource* source);
    [[nodiscard]] DataSource* listSource() const { return m_list.dataSource(); }
    void setKeyField(const QString& name);
    [[nodiscard]] const QString& keyField() const { return m_keyField; }
    void setListField(const QString& name);
    [[nodiscard]] const QString& listField() const { return m_listField; }

    // The chosen key; null when none. Without a data field the box keeps the key itself.
    [[nodiscard]] QVariant keyValue() const;
    void setKeyValue(const QVariant& key);

    // Re-reads the choices and the chosen key.
    void reload();
    // The box takes typed text: the choices that begin with it are offered, and leaving the box (or Enter)
    // chooses the one the text names (the whole text, else the only choice it begins); no choice otherwise.
    void setTypable(bool typable);
    // After the user's choice reached the field.
    std::function<void()> onChange;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuildItems();
    void showKey();
    void choose(int index);
    void chooseTyped();
    [[nodiscard]] static bool sameKey(const QVariant& a, const QVariant& b);

    DataLink m_list;
    QString m_keyField;
    QString m_listField;
    QVariant m_keyValue;
    bool m_loading = false;
};

} // namespace kiv::platform::ui
