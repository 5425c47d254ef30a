// The PIX windows in the program's registry, over one PIX data module they share.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::db {
class Connection;
}

namespace kiv::payments::pix {
class TDMPix;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::sales::caixa {
struct ServicosTef;
}

namespace kiv::sales::caixa::ui {


// The data module lives as long as the registry's factories: made on the first window that needs it.
void registraJanelasPix(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, std::function<payments::pix::TDMPix&()> dmPix, QString pastaPrograma);

// The program's data module over its main connection and its secrets.
[[nodiscard]] std::function<payments::pix::TDMPix&()> dmPixDoPrograma(platform::db::Connection& conexao,
                                                       const platform::crypto::SecretProtector& segredos);

// The start-up settlement of the operator's journal rows a stop left open (PIX charges, and card lines
// through the TEF client `tef` once it has settled its own stored responses), with what it could not
// settle or what no sale holds told to the operator.
void liquidaPix(payments::pix::TDMPix& dmPix, platform::ui::DialogService& dialogs, int idUsuario,
                ServicosTef* tef = nullptr);

} // namespace kiv::sales::caixa::ui
