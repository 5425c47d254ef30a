/*
 * Keeps a printer and its component pointing at each other, and works out the folder for the PDF
 * from the component's settings and its first note. The printing methods here only raise, so a
 * usable printer has to override them.
 */
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeClass.h"

#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "platform/text/Digits.h"

namespace kiv::fiscal::nfselegado {

// Unlinks first, so the component does not keep a pointer to a destroyed printer.
TZUDaNFSeDANFSeClass::~TZUDaNFSeDANFSeClass() { SetZUDaNFSe(nullptr); }

void TZUDaNFSeDANFSeClass::SetZUDaNFSe(TZUDaNFSe* componente)
{
    if (componente == FZUDaNFSe)
        return;
    TZUDaNFSe* antigo = FZUDaNFSe;
    // Must change before either SetDANFSE call: if the component calls back here with the same
    // value, the equality test above ends the recursion.
    FZUDaNFSe = componente;
    if (antigo && antigo->DANFSE() == this)
        antigo->SetDANFSE(nullptr);
    if (componente && componente->DANFSE() != this)
        componente->SetDANFSE(this);
}

void TZUDaNFSeDANFSeClass::VisualizarDANFSe(const TNFSe*) { throw EZUDaException(QStringLiteral("VisualizarDANFSe")); }
void TZUDaNFSeDANFSeClass::ImprimirDANFSe(const TNFSe*) { throw EZUDaException(QStringLiteral("ImprimirDANFSe")); }
void TZUDaNFSeDANFSeClass::ImprimirDANFSePDF(const TNFSe*) { throw EZUDaException(QStringLiteral("ImprimirDANFSePDF")); }

QString TZUDaNFSeDANFSeClass::AjustarPathPDF(const QString& pasta)
{
    // Without a component or notes there is nothing to build a folder from, so the given one comes
    // back unchanged.
    if (!FZUDaNFSe || FZUDaNFSe->NotasFiscais().Count() == 0)
        return pasta;
    TConfiguracoesNFSe& c = FZUDaNFSe->Configuracoes();
    // The first note supplies the CNPJ, state registration and date, even when several are loaded.
    const TNFSe& n = FZUDaNFSe->NotasFiscais().Items(0).NFSe();
    const QDate data = c.Arquivos().EmissaoPathNFSe ? pnfsNFSeW::DataHoraDe(n.DataEmissao).date() : QDate::currentDate();
    return c.Arquivos().GetPath(pasta, c.Arquivos().AdicionarLiteral ? QStringLiteral("NFSe") : QString(),
                                platform::digitsOf(n.PrestadorServico.IdentificacaoPrestador.Cnpj),
                                platform::digitsOf(n.PrestadorServico.IdentificacaoPrestador.InscricaoEstadual), data);
}

} // namespace kiv::fiscal::nfselegado
