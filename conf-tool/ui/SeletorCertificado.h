// The certificate picker "Selecione um Certificado": the store's certificates (holder, serial, validity);
// the chosen one's serial number, empty when none was chosen.
#pragma once

#include <QString>

class QWidget;

namespace kiv::fiscal {
class TListaCertificados;
}

namespace kiv::conf_tool::ui {

class SeletorCertificado {
public:
    [[nodiscard]] static QString escolhe(const fiscal::TListaCertificados& lista, QWidget* pai);
};

} // namespace kiv::conf_tool::ui
