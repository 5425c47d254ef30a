#include "fiscal/nfse-legacy/pnfsNFSeW_Giap.h"

#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "platform/text/Numbers.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

} // namespace

bool TNFSeW_Giap::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    Gerador.Prefixo = Prefixo4;
    Gerador.Opcoes.DecimalChar = QLatin1Char('.');
    Gerador.wGrupo(QStringLiteral("notaFiscal"));
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;

    // The layout's elements over this generation's record.
    struct Escrita : EscritaGeradorNFSe {
        TNFSeW_Giap& w;
        const TNFSe& n;
        explicit Escrita(TNFSeW_Giap& escritor) : EscritaGeradorNFSe(escritor.Gerador), w(escritor), n(*escritor.NFSe) {}
        static QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }
        static QVariant valor(const Moeda& m) { return QVariant::fromValue(m); }
        static QVariant valor(double d) { return d; }
        static QString digitos(const QString& s) { return Digitos(s); }
        static QVariant numero(const QString& s) { return Digitos(s); }
        static QString cep(const QString& s) { return Digitos(s); }
        const QString& inscricaoPrestador() const { return n.Prestador.InscricaoMunicipal; }
        const QString& numeroRps() const { return n.IdentificacaoRps.Numero; }
        const TEndereco& enderecoServico() const { return n.PrestadorServico.Endereco; }
        QString cidadeTomador() const
        {
            const TEndereco& e = n.Tomador.Endereco;
            if (e.CodigoMunicipio == QLatin1String("9999999"))
                return e.xMunicipio;
            return pnfsConversao::CodIBGEToCidade(platform::intOrZero(e.CodigoMunicipio));
        }
        QVariant issRetido() const { return valor(n.Servico.Valores.ValorIssRetido); }
        static TZUDaTipoCampo formatoAliquota() { return T::tcDe2; }
        QString descricao() const { return QString(n.Servico.Discriminacao).replace(QLatin1Char(';'), w.QuebradeLinha); }
        const QString& observacoes() const { return n.OutrasInformacoes; }
    } escrita(*this);
    EscreverNotaGiap<GeracaoNFSe::Legado>(escrita);
    Gerador.wGrupo(QStringLiteral("/notaFiscal"));
    return Concluir();
}

} // namespace kiv::fiscal::nfselegado
