/*
 * Finds an invoice's XML by its access key, loads it into the data module's shared ZUDaNFe1
 * component and prints its DANFE, falling back to a file chosen through the caller's callbacks.
 */
#include "invoicing/transmissao/ui/DanfeDaChave.h"

#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"

#include <QFileInfo>

namespace kiv::invoicing::transmissao::ui {

void imprimeDanfeDaChave(TDMFaturamento& dm, const QString& chave, const EscolhasDanfe& e)
{
    const auto mensagem = [&e](const QString& t) {
        if (e.mensagem)
            e.mensagem(t);
    };
    auto& notas = dm.ZUDaNFe1.NotasFiscais();
    // The list belongs to the shared component, so it is emptied first; the Count and Items(0)
    // tests below then see only what this call loaded.
    notas.Clear();
    QString arquivo = dm.configuracaoNFe().caminhoDfe + QStringLiteral("nfe/") + chave + QStringLiteral("-nfe.xml");
    if (!QFileInfo::exists(arquivo)) {
        mensagem(QStringLiteral("Nota não localizada na pasta, localize o xml manualmente"));
        arquivo = e.escolheArquivo ? e.escolheArquivo() : QString();
    }
    // An empty name, from a cancelled choice or an unset callback, skips the load and ends at the
    // Count test.
    if (!arquivo.isEmpty())
        (void)notas.LoadFromFile(arquivo);
    if (notas.Count() == 0) {
        mensagem(QStringLiteral("Nota não localizada"));
        return;
    }
    if (notas.Items(0).NFe.procNFe.cStat != 100) {
        mensagem(QStringLiteral("Nota não autorizada"));
        return;
    }
    auto& danfe = dm.ZUDaNFeDANFEFR1;
    danfe.SetZUDaNFe(&dm.ZUDaNFe1);
    danfe.FastFile() = QStringLiteral("dfe/DANFeRetrato.fr3");
    danfe.MostraPreview = true;
    danfe.MostraSetup = false;
    danfe.Impressora = dm.leConfiguracao(QStringLiteral("NFE"), QStringLiteral("IMPRESSORA"));
    danfe.ExibeTotalTributosItem = true;
    notas.Imprimir();
}

} // namespace kiv::invoicing::transmissao::ui
