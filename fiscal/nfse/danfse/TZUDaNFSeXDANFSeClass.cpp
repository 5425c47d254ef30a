/*
 * Keeps the printing object and the NFS-e component pointing at each other, and draws on the
 * linked component's notes for customer data and the PDF folder. SetZUDaNFSe and the component's
 * SetDANFSE call one another until both sides agree, and the destructor reports the loss to the
 * component. The print methods raise here, so a derived class has to override those it offers.
 */
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeClass.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "platform/text/Digits.h"

#include <utility>

namespace kiv::fiscal::nfse {

TZUDaNFSeXDANFSeClass::TZUDaNFSeXDANFSeClass() = default;

TZUDaNFSeXDANFSeClass::~TZUDaNFSeXDANFSeClass()
{
    // The pointer is cleared before the call, so this object already counts as unlinked while the
    // component reacts.
    if (TZUDaNFSeX* c = std::exchange(FZUDaNFSe, nullptr))
        c->DANFSeRemovida(this);
}

void TZUDaNFSeXDANFSeClass::SetZUDaNFSe(TZUDaNFSeX* Value)
{
    if (Value == FZUDaNFSe)
        return;
    // Value is stored before either component is told. A call back with the same Value then ends
    // at the test above instead of recursing.
    TZUDaNFSeX* antigo = std::exchange(FZUDaNFSe, Value);
    if (antigo && antigo->DANFSE() == this)
        antigo->SetDANFSE(nullptr);
    if (Value && Value->DANFSE() != this)
        Value->SetDANFSE(this);
}

void TZUDaNFSeXDANFSeClass::VisualizarDANFSe(const TNFSe*) { throw ZADOdUVuDuriduvor(QStringLiteral("VisualizarDANFSe")); }
void TZUDaNFSeXDANFSeClass::ImprimirDANFSe(const TNFSe*) { throw ZADOdUVuDuriduvor(QStringLiteral("ImprimirDANFSe")); }
void TZUDaNFSeXDANFSeClass::ImprimirDANFSePDF(const TNFSe*) { throw ZADOdUVuDuriduvor(QStringLiteral("ImprimirDANFSePDF")); }
void TZUDaNFSeXDANFSeClass::ImprimirDANFSePDF(QIODevice&, const TNFSe*)
{
    throw ZADOdUVuDuriduvor(QStringLiteral("ImprimirDANFSePDF"));
}

void TZUDaNFSeXDANFSeClass::SetDadosTomador(const TNFSe& NFSe)
{
    const auto copiar = [](QString& destino, const QString& valor) {
        if (!valor.isEmpty())
            destino = valor;
    };
    const TDadosTomador& t = NFSe.Tomador;
    copiar(Tomador.InscricaoEstadual, t.IdentificacaoTomador.InscricaoEstadual);
    copiar(Tomador.InscricaoMunicipal, t.IdentificacaoTomador.InscricaoMunicipal);
    copiar(Tomador.Endereco, t.Endereco.Endereco);
    copiar(Tomador.Complemento, t.Endereco.Complemento);
    copiar(Tomador.Fone, t.Contato.Telefone);
    copiar(Tomador.Email, t.Contato.Email);
}

// Needs a linked component: FZUDaNFSe is used without a test.
void TZUDaNFSeXDANFSeClass::SetDadosTomador(int Index) { SetDadosTomador(FZUDaNFSe->NotasFiscais().Items(Index).NFSe()); }

QString TZUDaNFSeXDANFSeClass::AjustarPathPDF(const QString& pasta)
{
    if (!FZUDaNFSe || FZUDaNFSe->NotasFiscais().Count() == 0)
        return pasta;
    // The first note stands for the whole batch: its provider's documents and, with
    // EmissaoPathNFSe, its issue date choose the folder.
    const TNFSe& n = FZUDaNFSe->NotasFiscais().Items(0).NFSe();
    TArquivosConfNFSe& a = FZUDaNFSe->Configuracoes().Arquivos();
    const QDate data = a.EmissaoPathNFSe ? n.DataEmissao.date() : QDate::currentDate();
    const QString literal = a.AdicionarLiteral ? FZUDaNFSe->GetNomeModeloDFe() : QString();
    const TIdentificacao& id = n.Prestador.IdentificacaoPrestador;
    return a.GetPath(pasta, literal, platform::digitsOf(id.CpfCnpj), platform::digitsOf(id.InscricaoEstadual), data);
}

} // namespace kiv::fiscal::nfse
