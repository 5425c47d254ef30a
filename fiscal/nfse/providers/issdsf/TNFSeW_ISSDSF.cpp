/*
 * Writes an RPS as ISSDSF XML and builds the digest for its "Assinatura" element. GerarXml sets
 * the options, opens the document, stores two derived codes in fields and hands the local adapter
 * Escrita to EscreverRpsDSF, which writes the layout from the values the adapter supplies. The
 * digest takes two steps, TextoAssinatura joining the pieces and Sha1Hex hashing them; the
 * provider also calls TextoAssinatura before generating, to stop a batch with an over-long piece.
 */
#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/base/ResumoAssinaturaDSF.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"
#include "platform/text/Numbers.h"

#include <QCryptographicHash>
#include <QStringEncoder>

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// Filled to its width on the right; a longer text stays whole for the field's check to alert on, rather than cut
// into a code that stands for another activity.
QString direita(const QString& s, int n, QChar c) { return s.leftJustified(n, c); }

// Turns an IBGE municipality code into the layout's own city code, the reverse of codigoIbge in
// the reader.
QString cidade(const QString& codigo)
{
    return CodIBGEToCodCidade(platform::intOrZero(codigo));
}

} // namespace

QString TNFSeW_ISSDSF::Sha1Hex(const QString& texto) { return DigestoResumoDSF(texto); }

QString TNFSeW_ISSDSF::Situacao(const TNFSe& n)
{
    // Any status other than srCancelado counts as not cancelled.
    return SituacaoRpsDSF(n.StatusRps == TStatusRPS::srCancelado);
}

QString TNFSeW_ISSDSF::TextoAssinatura(const TNFSe& n, const QString& tributacao, const QString& situacao, QString* longa)
{
    const TValores& v = n.Servico.Valores;
    PecasResumoDSF p;
    p.inscricaoMunicipal = n.Prestador.IdentificacaoPrestador.InscricaoMunicipal;
    p.serie = n.IdentificacaoRps.Serie;
    p.numero = n.IdentificacaoRps.Numero;
    p.data = n.DataEmissaoRps.date();
    p.tributacao = tributacao;
    p.situacao = situacao;
    p.issRetido = IssRetidoResumoDSF(v.IssRetido);
    // Services less deductions, with taxes and discounts left out: 1000.00 and 150.00 give 850.00.
    p.valorLiquido = v.ValorServicos - v.ValorDeducoes;
    p.deducoes = v.ValorDeducoes;
    p.cnae = n.Servico.CodigoCnae;
    p.documentoTomador = n.Tomador.IdentificacaoTomador.CpfCnpj;
    // A piece that does not fit yields no value, which becomes the empty text callers test for;
    // `longa` then has the piece's name.
    return ResumoAssinaturaDSF(p, longa).value_or(QString());
}

// Virtual so that a derived writer can change the wording; here it comes from the provider's own
// table.
QString TNFSeW_ISSDSF::TextoTipoDeducao(TTipoDeducao t) const { return FpAOwner.TipoDeducaoToStr(t); }

bool TNFSeW_ISSDSF::GerarXml()
{
    // Called first so that the options set below win over whatever it configures.
    Configuracao();
    Opcoes().SuprimirDecimais = true;
    Opcoes().DecimalChar = QLatin1Char('.');
    // Line breaks travel as the provider's marker, which the reader turns back.
    Opcoes().QuebraLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();

    TNFSe& n = FNFSe;
    // RPS number 15 gets the ID "Rps_15". The ID is stored in the record even if no attribute is
    // configured to carry it.
    n.InfID.ID = QStringLiteral("Rps_") + n.IdentificacaoRps.Numero;
    XmlNode raiz = CreateElement(QStringLiteral("RPS"));
    const QString id = FpAOwner.ConfigGeral().Identificador;
    // The attribute's name comes from the configuration, and an empty one means the root goes
    // without an ID.
    if (!id.isEmpty())
        raiz.setAttribute(id, n.InfID.ID);
    FDocument->setRoot(raiz);

    const TValores& v = n.Servico.Valores;
    // Both codes must be set before the adapter is used, because it returns references to these
    // fields.
    FPSituacao = Situacao(n);
    FPTipoRecolhimento = TipoRecolhimentoDSF(v.IssRetido);

    // The layout's elements over this generation's record.
    struct Escrita : EscritaDomNFSe {
        // The adapter holds references to this writer and its record, so it must not outlive the
        // GerarXml call.
        TNFSeW_ISSDSF& w;
        const TNFSe& n;
        // Kept as a member so that the taxation element and the digest use the same text, and
        // tributacao() can return a reference to it.
        const QString textoTributacao;
        Escrita(TNFSeW_ISSDSF& escritor, XmlNode raiz)
            : EscritaDomNFSe(escritor, std::move(raiz), [p = &escritor](const QString& nome) { return p->Grupo(nome); }, "#"),
              w(escritor), n(escritor.FNFSe), textoTributacao(escritor.FpAOwner.TributacaoToStr(n.Servico.Tributacao))
        {
        }
        QString assinatura()
        {
            QString longa;
            const QString resumo = TextoAssinatura(n, textoTributacao, w.FPSituacao, &longa);
            // An over-long piece produces an alert and an empty element; hashing the empty text
            // would give a digest that looks valid.
            if (resumo.isEmpty())
                w.AdicionarAlerta(QStringLiteral("#"), QStringLiteral("Assinatura"), QStringLiteral("Assinatura"),
                                  longa + QStringLiteral(" maior que o tamanho do campo"));
            return resumo.isEmpty() ? QString() : Sha1Hex(resumo);
        }
        const QString& inscricaoPrestador() const { return n.Prestador.IdentificacaoPrestador.InscricaoMunicipal; }
        const QString& razaoSocialPrestador() const { return n.Prestador.RazaoSocial; }
        static QVariant data(const QDateTime& d) { return qv(d); }
        static QVariant valor(const Decimal& d) { return qv(d); }
        static QString digitos(const QString& s) { return Digitos(s); }
        const QString& situacao() const { return w.FPSituacao; }
        const QString& tipoRecolhimento() const { return w.FPTipoRecolhimento; }
        static bool comDocumentoEstrangeiro() { return true; }
        const QString& documentoEstrangeiro() const { return n.Tomador.IdentificacaoTomador.DocEstrangeiro; }
        QString cidadeTomador() const { return cidade(n.Tomador.Endereco.CodigoMunicipio); }
        const QString& descricaoCidadeTomador() const { return n.Tomador.Endereco.xMunicipio; }
        // A seven-digit code is filled to nine on the right: "6201500" becomes "620150000".
        QString codigoAtividade() const { return direita(n.Servico.CodigoCnae, 9, QLatin1Char('0')); }
        // The service code belongs only to version ve101 of the layout.
        bool comCodigoServico() const { return w.VersaoNFSe == TVersaoNFSe::ve101; }
        QString municipioPrestacao() const { return cidade(n.Servico.CodigoMunicipio); }
        const QString& descricaoMunicipioPrestacao() const { return n.Prestador.Endereco.xMunicipio; }
        QString operacao() const { return OperacaoToStr(n.Servico.Operacao); }
        const QString& tributacao() const { return textoTributacao; }
        const QString& telefonePrestador() const { return n.Prestador.Contato.Telefone; }
        // The area code and the number from a telephone's digits: with 11, a code dialled with its 0 and eight
        // digits, or a mobile's two and nine; two and eight with 10.
        static std::pair<QString, QString> telefone(const QString& tel)
        {
            const QString d = Digitos(tel);
            // "11987654321" gives "11" and "987654321"; the leading 0 of "01133334444" sends it to
            // the line below, which gives "011" and "33334444".
            if (d.size() == 11 && d[0] != QLatin1Char('0'))
                return {d.left(2), d.right(9)};
            // "1133334444" gives "11" and "33334444". Other lengths yield no area code and at most
            // the last eight digits.
            return {d.size() == 11 ? d.left(3) : d.size() == 10 ? d.left(2) : QString(), d.right(8)};
        }
        bool cancelado() const { return n.StatusRps == TStatusRPS::srCancelado; }
        const QString& intermediario() const { return n.Intermediario.Identificacao.CpfCnpj; }
        QString deducaoPor(const TDeducaoCollectionItem& d) const { return w.FpAOwner.DeducaoPorToStr(d.DeducaoPor); }
        QString tipoDeducao(const TDeducaoCollectionItem& d) const { return w.TextoTipoDeducao(d.TipoDeducao); }
        static bool valorUnitarioEm4Casas() { return true; }
        static QString simNao(TnfseSimNao s)
        {
            // A value that is neither yes nor no becomes an empty text, not "N".
            return s == TnfseSimNao::snSim ? QStringLiteral("S") : s == TnfseSimNao::snNao ? QStringLiteral("N") : QString();
        }
        void limiteOcorrencias(const char* grupo, int quantas)
        {
            // Exceeding ten only raises an alert; the generation goes on.
            if (quantas > 10)
                w.AdicionarAlerta(QStringLiteral("#"), QString::fromLatin1(grupo),
                                  QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
        }
    } escrita(*this, raiz);
    // The order of the elements is decided in this shared routine; the adapter only answers for
    // their values.
    EscreverRpsDSF<GeracaoNFSe::Atual>(escrita);
    return true;
}

} // namespace kiv::fiscal::nfse
