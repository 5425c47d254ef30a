#include "app/JanelasPrograma.h"

#include "app/janelas/Areas.h"
#include "finance/cobranca/RemessaBoletos.h"
#include "invoicing/mdfe/EmissaoMdfe.h"
#include "invoicing/nfse/EmissaoNfse.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/RefusedInput.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/pdv/VendaPdv.h"
#include "sales/pdv/ui/JanelasPdv.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <array>

namespace kiv::programa {

EnderecosSuporte leEnderecosSuporte(const QString& confIni)
{
    const platform::IniFile conf(confIni);
    // No address is built in: without the setting the help and support commands say so.
    return {conf.readString(u"SUPORTE", u"SITE_AJUDA").trimmed(), conf.readString(u"SUPORTE", u"CHAT").trimmed(),
            conf.readString(u"SUPORTE", u"PAGINA").trimmed()};
}

namespace {

// Windows the code asks for whose area is not built yet: none at present.
constexpr std::array<QStringView, 0> kAreasFuturas {};

// The areas in the order they register: a later one may replace an earlier one's window (the cash desk
// gives the local settings their TEF menu) or use what an earlier one left (the transmission services).
constexpr Area kAreas[] = {
    registraSistema,
    registraCadastros,
    registraServicos,
    registraEstoque,
    registraVendas,
    registraTransmissao,
    registraCaixa,
    registraPontoDeVenda,
    registraTelasFaturamento,
    registraMdfe,
    registraNfse,
    registraContasPagar,
    registraRelatorios,
    registraLoja,
    registraContasReceber,
    registraCompras,
};

} // namespace

void ligaEventosTEF(invoicing::transmissao::ui::TDMFaturamento& dmf, const ContextoJanelas& c, MenuJanelas& janelas)
{
    dmf.janelasTEF.nova = [&janelas](const QString& classe) { return janelas.nova(classe); };
    dmf.janelasTEF.confirma = [&c](const QString& pergunta) {
        return c.dialogs.askYesNo(QStringLiteral("Alerta"), pergunta);
    };
    dmf.janelasTEF.rotulosCaixa = [] {
        QList<QLabel*> rotulos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caixa = dynamic_cast<sales::caixa::ui::TfrmCaixa_Grava*>(w); caixa && caixa->isVisible())
                rotulos.append(caixa->lblMsg);
        return rotulos;
    };
}

std::span<const QStringView> janelasAreasFuturas()
{
    return kAreasFuturas;
}

std::function<void()> registraJanelasPrograma(MenuJanelas& janelas, const ContextoJanelas& c)
{
    RegistroAreas r {[&c, &janelas]() { return contextoCadastro(c, janelas); },
                     [&janelas](const QString& classe, Fabrica fabrica) { janelas.registra(classe, std::move(fabrica)); },
                     std::make_shared<FaturamentoDoPrograma>(), {}, {}};
    for (const auto area : kAreas)
        area(janelas, c, r);
    // A key a box refuses is said, naming the box, while the program's windows are registered.
    auto recusas = std::make_shared<platform::ui::RefusedInputSaid>(c.dialogs);
    // Made at start and kept for the run: the service-order search keeps its filters between uses.
    (void)janelas.instancia(QStringLiteral("TfrmOS_Pesquisa"));
    return [&c, faturamento = r.faturamento, caixa = r.caixa, recusas] {
        auto& dm = *c.modules.dmgeral;
        // Sales this station's PDV saved without their NFC-e, the program stopped in between (the cash services, with
        // the invoicing module under them, made only when there is one).
        if (caixa && !sales::pdv::nfcePendentes(dm.UniConnection1, sales::pdv::nomeEstacao()).isEmpty())
            sales::pdv::ui::ofereceNfcePendentesPdv(caixa());
        // Manifests the authority authorised whose row could not be written.
        const QString pastaMdfe = leConf(c, u"GERAL", u"CAMINHO_DFE") + QStringLiteral("mdfe/");
        if (const QStringList mdfe = invoicing::mdfe::retomaAutorizacoesPendentes(dm.UniConnection1, pastaMdfe, usuarioLogado(dm).id);
            !mdfe.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), mdfe.join(QLatin1Char('\n')));
        // Service invoices the authority authorised whose row could not be written.
        if (const QStringList nfse = invoicing::nfse::retomaAutorizacoesPendentesNfse(dm.UniConnection1); !nfse.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), nfse.join(QLatin1Char('\n')));
        // Remittance files a save cut off before or after its commit.
        if (const QStringList remessa = finance::cobranca::conferePastaRemessa(
                dm.UniConnection1, QDir(c.pastaTrabalho).filePath(QStringLiteral("remessa")));
            !remessa.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), remessa.join(QLatin1Char('\n')));
        if (!faturamento->transmissao)
            return;
        const auto servicos = faturamento->transmissao();
        invoicing::telas::RoteiroNfe::Ambiente a;
        a.posAutorizacao = invoicing::transmissao::ui::passoPosAutorizacao(servicos);
        const QStringList falhas =
            invoicing::telas::RoteiroNfe(servicos.dm->conexao(), *faturamento->avisos, std::move(a)).retomaPendentes();
        if (!falhas.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), falhas.join(QLatin1Char('\n')));
    };
}

} // namespace kiv::programa
