#include "fiscal/nfse-legacy/pnfsNFSeW_ISSDSF.h"

#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/base/ResumoAssinaturaDSF.h"
#include "platform/ini/LocalTextFile.h"

#include <QCryptographicHash>
#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using pnfsNFSeW::Digitos;

// Area code and number of a telephone, by its digits.
std::pair<QString, QString> partesTelefone(const QString& texto)
{
    const QString d = Digitos(texto);
    if (d.size() == 11 && d[0] != QLatin1Char('0'))
        return {d.left(2), d.right(9)};
    if (d.size() == 11)
        return {d.mid(1, 2), d.right(8)};
    if (d.size() == 10)
        return {d.left(2), d.right(8)};
    return {QString(), d};
}

// The TOM code and the name of an IBGE code text; a text that is no code is a municipality not found.
std::pair<QString, QString> municipio(const QString& codigo)
{
    bool ok = false;
    const qint64 ibge = codigo.trimmed().toLongLong(&ok);
    if (!ok || ibge < 0 || ibge > 9999999)
        return {};
    return {pnfsConversao::CodIBGEToCodTOM(int(ibge)), pnfsConversao::CodIBGEToCidade(int(ibge))};
}

TipoDeducaoDSF tipoDSF(TnfseTipoDeducao t)
{
    switch (t) {
    case TnfseTipoDeducao::tdMateriais: return TipoDeducaoDSF::Materiais;
    case TnfseTipoDeducao::tdSubEmpreitada: return TipoDeducaoDSF::SubEmpreitada;
    case TnfseTipoDeducao::tdValor: return TipoDeducaoDSF::Valor;
    case TnfseTipoDeducao::tdNenhum: break;
    }
    return TipoDeducaoDSF::Nenhum;
}

} // namespace

QString TNFSeW_ISSDSF::TextoAssinatura(const TNFSe& n, bool* longoOut)
{
    const TValores& v = n.Servico.Valores;
    PecasResumoDSF p;
    p.inscricaoMunicipal = n.Prestador.InscricaoMunicipal;
    p.serie = n.IdentificacaoRps.Serie;
    p.numero = n.IdentificacaoRps.Numero;
    p.data = pnfsNFSeW::DataHoraDe(n.DataEmissaoRps).date();
    p.tributacao = pnfsConversao::TributacaoToStr(n.Servico.Tributacao);
    p.situacao = SituacaoRpsDSF(n.Status == TnfseStatusRPS::srCancelado);
    p.issRetido = IssRetidoResumoDSF(v.IssRetido);
    p.valorLiquido = v.ValorServicos - v.ValorDeducoes;
    p.deducoes = v.ValorDeducoes;
    p.cnae = n.Servico.CodigoCnae;
    p.documentoTomador = n.Tomador.IdentificacaoTomador.CpfCnpj;
    const std::optional<QString> t = ResumoAssinaturaDSF(p);
    if (longoOut)
        *longoOut = !t;
    return t.value_or(QString());
}

QString TNFSeW_ISSDSF::Assinatura(const QString& texto) { return DigestoResumoDSF(texto); }

bool TNFSeW_ISSDSF::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    n.InfID.ID = n.IdentificacaoRps.Numero;
    Gerador.Prefixo.clear();
    // Without an attribute name the element goes bare: a nameless attribute would not be XML.
    Gerador.wGrupo(Identificador.isEmpty()
                       ? QStringLiteral("RPS")
                       : QStringLiteral("RPS %1=\"rps:%2\"").arg(Identificador, pnfsNFSeW::ValorAtributo(n.InfID.ID)));
    m_situacao = SituacaoRpsDSF(n.Status == TnfseStatusRPS::srCancelado);
    m_tipoRecolhimento = TipoRecolhimentoDSF(n.Servico.Valores.IssRetido);

    // The layout's elements over this generation's record.
    struct Escrita : EscritaGeradorNFSe {
        TNFSeW_ISSDSF& w;
        const TNFSe& n;
        explicit Escrita(TNFSeW_ISSDSF& escritor) : EscritaGeradorNFSe(escritor.Gerador), w(escritor), n(*escritor.NFSe) {}
        QString assinatura()
        {
            bool longo = false;
            const QString resumo = TextoAssinatura(n, &longo);
            if (longo)
                // A digest of a cut number would stand for another invoice: the document does not pass.
                w.Gerador.wAlerta("", "Assinatura", "Assinatura", QStringLiteral("Tamanho maior que o máximo permitido"));
            return longo ? QString() : Assinatura(resumo);
        }
        const QString& inscricaoPrestador() const { return n.Prestador.InscricaoMunicipal; }
        const QString& razaoSocialPrestador() const
        {
            const QString& proprio = n.PrestadorServico.RazaoSocial;
            return proprio.isEmpty() && !w.Siat() ? n.Prestador.RazaoSocial : proprio;
        }
        static QVariant data(TDataHora d) { return pnfsNFSeW::DataHoraDe(d); }
        static QVariant valor(const Moeda& m) { return QVariant::fromValue(m); }
        static QVariant valor(double d) { return d; }
        static QString digitos(const QString& s) { return Digitos(s); }
        const QString& situacao() const { return w.m_situacao; }
        const QString& tipoRecolhimento() const { return w.m_tipoRecolhimento; }
        bool comDocumentoEstrangeiro() const { return w.Provedor == TnfseProvedor::proIssDSF || w.Siat(); }
        const QString& documentoEstrangeiro() const { return n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro; }
        QString cidadeTomador() const { return municipio(n.Tomador.Endereco.CodigoMunicipio).first; }
        QString descricaoCidadeTomador() const
        {
            const TEndereco& e = n.Tomador.Endereco;
            return e.xMunicipio.trimmed().isEmpty() ? municipio(e.CodigoMunicipio).second : e.xMunicipio;
        }
        const QString& codigoAtividade() const { return n.Servico.CodigoCnae; }
        bool comCodigoServico() const { return w.Provedor == TnfseProvedor::proCTA; }
        QString municipioPrestacao() const { return municipio(n.Servico.CodigoMunicipio).first; }
        QString descricaoMunicipioPrestacao() const { return municipio(n.Servico.CodigoMunicipio).second; }
        QString operacao() const { return pnfsConversao::OperacaoToStr(n.Servico.Operacao); }
        QString tributacao() const { return pnfsConversao::TributacaoToStr(n.Servico.Tributacao); }
        const QString& telefonePrestador() const { return n.PrestadorServico.Contato.Telefone; }
        static std::pair<QString, QString> telefone(const QString& t) { return partesTelefone(t); }
        bool cancelado() const { return n.Status == TnfseStatusRPS::srCancelado; }
        const QString& intermediario() const { return n.IntermediarioServico.CpfCnpj; }
        static QString deducaoPor(const TDeducaoCollectionItem& d)
        {
            static const char* const kPor[] = {"", "Percentual", "Valor"};
            return QString::fromLatin1(kPor[int(d.DeducaoPor)]);
        }
        static QString tipoDeducao(const TDeducaoCollectionItem& d) { return TextoTipoDeducaoDSF(tipoDSF(d.TipoDeducao)); }
        bool valorUnitarioEm4Casas() const { return w.Siat(); }
        static QString simNao(TnfseSimNao s) { return pnfsConversao::SimNaoToLetraSN(s); }
        static void limiteOcorrencias(const char*, int) {}
    } escrita(*this);
    EscreverRpsDSF<GeracaoNFSe::Legado>(escrita);
    Gerador.wGrupo(QStringLiteral("/RPS"));
    return Concluir();
}

} // namespace kiv::fiscal::nfselegado
