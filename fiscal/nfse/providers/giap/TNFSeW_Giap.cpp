/*
 * Writes the note as a "notaFiscal" document. GerarXml applies the settings, starts a fresh
 * document with its root, and hands a local adapter to EscreverNotaGiap, which does the writing.
 * The adapter, Escrita, supplies the note's values in the form this generation uses, along with
 * the rate format chosen in Configuracao.
 */
#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/giap/TNFSeGiap.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

void TNFSeW_Giap::Configuracao()
{
    TNFSeWClass::Configuracao();
    // Set before any writing, since the adapter passes this format on: four decimals when the
    // provider has the "Aliquota4Casas" parameter, otherwise two.
    FormatoAliq = FpAOwner.ConfigGeral().Params.TemParametro(QStringLiteral("Aliquota4Casas")) ? T::tcDe4 : T::tcDe2;
}

bool TNFSeW_Giap::GerarXml()
{
    Configuracao();
    Opcoes().DecimalChar = QLatin1Char('.');
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("notaFiscal"));
    FDocument->setRoot(raiz);
    // Only the number is reduced to digits; the series is appended as it stands, so number 123
    // with series "A" gives "123A".
    FNFSe.InfID.ID = Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;

    // The layout's elements over this generation's record.
    struct Escrita : EscritaDomNFSe {
        TNFSeW_Giap& w;
        const TNFSe& n;
        Escrita(TNFSeW_Giap& escritor, XmlNode raiz)
            : EscritaDomNFSe(escritor, std::move(raiz), [p = &escritor](const QString& nome) { return p->Grupo(nome); }),
              w(escritor), n(escritor.FNFSe)
        {
        }
        static QVariant data(const QDateTime& d) { return qv(d); }
        static QVariant valor(const Decimal& d) { return qv(d); }
        static QString digitos(const QString& s) { return Digitos(s); }
        // Leading zeros are lost, "00123" becoming 123; text without digits, or too long for 64
        // bits, gives 0.
        static QVariant numero(const QString& s) { return Digitos(s).toLongLong(); }
        static const QString& cep(const QString& s) { return s; }
        const QString& inscricaoPrestador() const { return n.Prestador.IdentificacaoPrestador.InscricaoMunicipal; }
        QVariant numeroRps() const { return numero(n.IdentificacaoRps.Numero); }
        const TEndereco& enderecoServico() const { return n.Servico.Endereco; }
        const QString& cidadeTomador() const { return n.Tomador.Endereco.xMunicipio; }
        QVariant issRetido() const { return w.FpAOwner.SituacaoTributariaToStr(n.Servico.Valores.IssRetido); }
        TZUDaTipoCampo formatoAliquota() const { return w.FormatoAliq; }
        // The description and the remarks with the layout's line breaks.
        QString comQuebras(const QString& s) const
        {
            // Works on a copy, so the note keeps its own line breaks.
            return QString(s).replace(w.Opcoes().QuebraLinha, w.FpAOwner.ConfigGeral().QuebradeLinha);
        }
        QString descricao() const { return comQuebras(n.Servico.Discriminacao); }
        QString observacoes() const { return comQuebras(n.OutrasInformacoes); }
    } escrita(*this, raiz);
    EscreverNotaGiap<GeracaoNFSe::Atual>(escrita);
    return true;
}

} // namespace kiv::fiscal::nfse
