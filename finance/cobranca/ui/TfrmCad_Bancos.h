// The bank accounts register: account data on "Dados", boleto settings and API credentials on
// "Boleto" (the secrets masked and kept in the protected form), and the test boleto.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "shell/ui/TfrmCad_Auxiliar.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::finance::cobranca::ui {

class TfrmCad_Bancos final : public shell::ui::TfrmCad_Auxiliar {
    Q_OBJECT
public:
    TfrmCad_Bancos(shell::ui::CadastroContext context, ServicosCobranca servicos,
                   const platform::crypto::SecretProtector* segredos, QWidget* parent = nullptr);

    void FormShow() override;
    void btnSalvarClick() override;
    void btnboletoClick();

    QTabWidget* pgcBanco = nullptr;     // "Dados" and "Boleto"
    QLineEdit* edtTeste = nullptr;      // the title of the test boleto
    QPushButton* btnboleto = nullptr;

    // The columns kept in the protected form.
    static constexpr const char* kSegredos[] = {"api_clientsecret", "api_keyuser", "api_senhacertificado",
                                                "api_segredoaplicacao"};

protected:
    bool insereNovo(platform::db::Dataset& ds) override;

private:
    ServicosCobranca m_s;
    const platform::crypto::SecretProtector* m_segredos;
    std::unique_ptr<platform::db::Query> m_compe;   // the public list of banks
};

} // namespace kiv::finance::cobranca::ui
