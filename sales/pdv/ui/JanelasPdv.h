// The point-of-sale windows: the PDV screen, which owns its closing and dialogs, over the services the
// program hands it and the cash windows' TEF services.
#pragma once

#include "sales/caixa/ServicosCaixa.h"
#include "sales/pdv/ui/ServicosJanelasPdv.h"

#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

namespace kiv::sales::pdv::ui {

using RegistraJanela = std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>;

// Registers "TfrmPDV" over `servicos`; the PDV's invoice goes the cash desk's NFC-e road. The returned
// hooks are the TEF at the point of sale; those the program does not set come from the cash windows'
// TEF services when the PDV is made.
std::shared_ptr<GanchosTefPdv> registraJanelasPdv(const RegistraJanela& registra, std::function<ServicosJanelasPdv()> servicos);

// The hooks not set yet filled from the cash windows' TEF services: the charge and its undo for
// one sale at a time, the card choice window, the start, the pin-pad message and the receipts.
void ligaTefDoCaixa(GanchosTefPdv& ganchos, const caixa::ServicosCaixa& caixa);

// At the program's start: the sales this station's PDV saved without their NFC-e (the program stopped in
// between) offered to the operator by their orders, each accepted one issued on the cash desk's NFC-e road.
void ofereceNfcePendentesPdv(const caixa::ServicosCaixa& caixa);

} // namespace kiv::sales::pdv::ui
