// The ISSDSF layout: the batch's RPS and the issued note of a "Notas" list or a query reply.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_ISSDSF.h"

#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/base/RegrasLayoutsNFSe.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace pnfsISSDSF {

namespace {

// Letter case in the document's codes does not matter here, so "c" cancels just as "C" does.
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The layout's shared element lists read from the reader's current group.
struct Leitura {
    // The reader is borrowed, so every read uses the group it is on at that moment, and a Leitura
    // must not outlive it.
    TLeitorXml& l;

    QString texto(const char* nome) const { return l.rStr(QString::fromLatin1(nome)); }
    // The type of the field picks the overload, so text and money are read through the same call;
    // the rate is a double and has a method of its own.
    void ler(const char* nome, QString& campo) const { campo = texto(nome); }
    void ler(const char* nome, Moeda& campo) const { campo = l.rDec(QString::fromLatin1(nome)); }
    void lerAliquota(const char* nome, double& campo) const { campo = l.rDbl(QString::fromLatin1(nome)); }
    QString descricao(const char* nome) const { return texto(nome); }
    bool sim(const char* nome) const { return igual(texto(nome), "S"); }
    // Unknown or empty text means no deduction rule, not an error.
    static TnfseDeducaoPor deducaoPor(const QString& por)
    {
        return igual(por, "Percentual") ? TnfseDeducaoPor::dpPercentual
               : igual(por, "Valor")    ? TnfseDeducaoPor::dpValor
                                        : TnfseDeducaoPor::dpNenhum;
    }
    static TnfseTipoDeducao tipoDeducao(TipoDeducaoDSF t)
    {
        // There is no default label, so a compiler that checks enumerations can point out a new
        // value. Veiculacao has no counterpart here and ends as tdNenhum together with Nenhum.
        switch (t) {
        case TipoDeducaoDSF::Materiais: return TnfseTipoDeducao::tdMateriais;
        case TipoDeducaoDSF::SubEmpreitada: return TnfseTipoDeducao::tdSubEmpreitada;
        case TipoDeducaoDSF::Valor: return TnfseTipoDeducao::tdValor;
        case TipoDeducaoDSF::Veiculacao:
        case TipoDeducaoDSF::Nenhum: break;
        }
        return TnfseTipoDeducao::tdNenhum;
    }
};

} // namespace

TnfseStatusRPS Status(const QString& s)
{
    return igual(s, "C") ? TnfseStatusRPS::srCancelado : TnfseStatusRPS::srNormal;
}

TnfseSituacaoTributaria Recolhimento(const QString& s)
{
    return igual(s, "R") ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
}

QString TomParaIbge(const QString& tom) { return pnfsConversao::CodTOMToCodIBGE(tom); }

// For a note this compares the municipality of the service with the provider's, so both must be
// filled before the call. Letters that match no branch leave NaturezaOperacao as it was.
void Derivados(TNFSe& n, const QString& O, const QString& T, bool nfse)
{
    using N = TnfseNaturezaOperacao;
    bool ok = false;
    if (!nfse || !O.isEmpty()) {
        // For an RPS, "A" with "N" gives no7, while "A" or "B" gives no2 with "G" and no1 with
        // "T". A note with "A" or "B" ignores the taxation letter and compares the two
        // municipalities instead.
        if (O == QLatin1String("A") || O == QLatin1String("B")) {
            if (nfse)
                n.NaturezaOperacao = n.Servico.CodigoMunicipio == n.PrestadorServico.Endereco.CodigoMunicipio ? N::no1 : N::no2;
            else if (O == QLatin1String("A") && T == QLatin1String("N"))
                n.NaturezaOperacao = N::no7;
            else if (T == QLatin1String("G"))
                n.NaturezaOperacao = N::no2;
            else if (T == QLatin1String("T"))
                n.NaturezaOperacao = N::no1;
        } else if (O == QLatin1String("C") && T == QLatin1String("C")) {
            n.NaturezaOperacao = N::no3;
        } else if (O == QLatin1String("C") && T == QLatin1String("F")) {
            n.NaturezaOperacao = N::no4;
        }
    }
    n.Servico.Operacao = pnfsConversao::StrToOperacao(ok, O);
    n.Servico.Tributacao = pnfsConversao::StrToTributacao(ok, T);
    // This stands after the choice by operation because "K" must win over it: "A" with "K" ends as
    // no5 whatever was set above.
    if (T == QLatin1String("K"))
        n.NaturezaOperacao = N::no5;
    n.OptanteSimplesNacional = T == QLatin1String("H") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    // An empty letter also gives snNao above, so this flag tells a real "no" from a letter that
    // was absent.
    n.OptanteSimplesNacionalInformado = !T.isEmpty();
    n.DeducaoMateriais = O == QLatin1String("B") ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    n.RegimeEspecialTributacao = T == QLatin1String("M") ? TnfseRegimeEspecialTributacao::retMicroempresarioIndividual
                                                          : TnfseRegimeEspecialTributacao::retNenhum;
}

// Adds to ValorServicos without clearing it, so running it twice on one note would count the items
// twice. Items of 100.00 and 250.00 bring a zero start to 350.00, the value Totais then works
// with.
void Itens(TLeitorXml& l, TNFSe& n)
{
    if (!l.rExtrai(1, QStringLiteral("Itens")))
        return;
    // Selecting an item moves the reader's current group, which is why the callers run this only
    // after the shared fields have been read.
    for (int k = 1; l.rExtrai(1, QStringLiteral("Item"), k); ++k) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        Leitura leitura{l};
        LerItemDSF(leitura, i);
        n.Servico.Valores.ValorServicos += i.ValorTotal;
    }
}

void Deducoes(TLeitorXml& l, TNFSe& n)
{
    if (!l.rExtrai(1, QStringLiteral("Deducoes")))
        return;
    for (int k = 1; l.rExtrai(1, QStringLiteral("Deducao"), k); ++k) {
        TDeducaoCollectionItem& d = n.Servico.Deducao.New();
        Leitura leitura{l};
        LerDeducaoDSF(leitura, d);
    }
}

void Totais(TNFSe& n)
{
    TValores& v = n.Servico.Valores;
    // One of the two amounts being zero is enough to start the calculation, provided there is a
    // rate. With 350.00 of services at 2, ValorIss becomes 7.00, and the withheld amount takes the
    // same value only under stRetencao.
    if ((v.ValorIssRetido == Moeda() || v.ValorIss == Moeda()) && v.Aliquota > 0) {
        const Moeda iss = percentual(v.ValorServicos, v.Aliquota);
        if (v.IssRetido == TnfseSituacaoTributaria::stRetencao)
            v.ValorIssRetido = iss;
        v.ValorIss = iss;
    }
    // This must follow the step above, which may have just set the withheld ISS: 350.00 less 7.00
    // withheld leaves 343.00. The base below ignores withholdings and stays at 350.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                            v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
}

// Reads from the group the caller has selected: the "RPS" group for an RPS, the whole document for
// a note. Derivados closes it because it depends on the municipality and the letters read here.
void Compartilhados(TLeitorXml& l, TNFSe& n, bool nfse)
{
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    n.DataEmissaoRps = l.rDatHor(QStringLiteral("DataEmissaoRPS"));
    n.IdentificacaoRps.Numero = S("NumeroRPS");
    n.IdentificacaoRps.Serie = S("SerieRPS");
    n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
    // An RPS always takes its identifier from its own number, while a note keeps one it already
    // has and falls back to the RPS number only when it is empty.
    if (!nfse || n.InfID.ID.isEmpty())
        n.InfID.ID = digitos(n.IdentificacaoRps.Numero);
    n.SeriePrestacao = S("SeriePrestacao");
    n.PrestadorServico.Contato.Telefone = S("DDDPrestador") + S("TelefonePrestador");
    Leitura leitura{l};
    TDadosTomador& t = n.Tomador;
    LerTomadorDSF(leitura, t);
    t.Endereco.Bairro = S("BairroTomador");
    const QString cidade = S("CidadeTomador");
    // The test keeps an absent city from being translated into "-1", the answer for a code no
    // table holds.
    if (!cidade.isEmpty()) {
        t.Endereco.CodigoMunicipio = TomParaIbge(cidade);
        if (nfse) {
            // A note gets the city's name and state from the IBGE code, whose first two digits are
            // the state: "3550308" starts with "35", São Paulo.
            t.Endereco.xMunicipio = pnfsConversao::CodIBGEToCidade(platform::intOrZero(t.Endereco.CodigoMunicipio));
            t.Endereco.UF = CodigoUFToSiglaUF(platform::intOrZero(t.Endereco.CodigoMunicipio.left(2)));
        }
    }
    // An RPS brings the city's name and state as text, so nothing is looked up.
    if (!nfse) {
        t.Endereco.xMunicipio = S("CidadeTomadorDescricao");
        t.Endereco.UF = S("Uf");
    }
    if (!nfse)
        t.IdentificacaoTomador.DocTomadorEstrangeiro = S("DocTomadorEstrangeiro");
    n.Servico.CodigoCnae = S("CodigoAtividade");
    if (nfse)
        n.Servico.CodigoTributacaoMunicipio = n.Servico.CodigoCnae;
    TValores& v = n.Servico.Valores;
    v.Aliquota = l.rDbl(QStringLiteral("AliquotaAtividade"));
    v.IssRetido = Recolhimento(S("TipoRecolhimento"));
    n.TipoRecolhimento = S("TipoRecolhimento").toUpper();
    const QString prestacao = S("MunicipioPrestacao");
    // An absent element keeps the municipality already stored. This has to come before Derivados,
    // which compares it for a note.
    if (!prestacao.isEmpty())
        n.Servico.CodigoMunicipio = TomParaIbge(prestacao);
    // Derivados compares these letters exactly, so they are brought to upper case first.
    const QString O = S("Operacao").toUpper();
    const QString T = S("Tributacao").toUpper();
    LerRetencoesDSF(leitura, v);
    (nfse ? n.Servico.Discriminacao : n.OutrasInformacoes) = S("DescricaoRPS");
    n.MotivoCancelamento = S("MotCancelamento");
    n.IntermediarioServico.CpfCnpj = S("CPFCNPJIntermediario");
    Derivados(n, O, T, nfse);
}

bool Nota(TLeitorXml& l, TNFSe& n)
{
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    bool marcas = false;
    // Once one mark is found, the short circuit stops further searches.
    for (const char* m : {"Notas", "Nota", "ConsultaNFSe"})
        marcas = marcas || l.rExtrai(1, QString::fromLatin1(m));
    // The search may have left the reader on the group it found. Going back to the whole document
    // before the test makes that hold for both outcomes.
    l.GrupoTodo();
    if (!marcas)
        return false;
    Leitura leitura{l};
    LerNumeroNotaDSF(leitura, n);
    n.DataEmissaoRps = l.rDatHor(QStringLiteral("DataEmissaoRPS"));
    n.Competencia = anoMes(l.rDat(QStringLiteral("DataEmissaoRPS")));
    n.DataEmissao = l.rDatHor(QStringLiteral("DataProcessamento"));
    // Without a usable processing date, the note takes the RPS's moment of issue.
    if (n.DataEmissao == 0)
        n.DataEmissao = n.DataEmissaoRps;
    n.Status = Status(S("SituacaoRPS"));
    // Comes after the note's number, because it fills InfID.ID only if that is still empty, and
    // before the deductions and items, which move the current group.
    Compartilhados(l, n, true);
    Deducoes(l, n);
    Itens(l, n);
    return true;
}

} // namespace pnfsISSDSF

using namespace pnfsISSDSF;

bool TNFSeR::LerRps_ISSDSF()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    VersaoNFSe = TVersaoNFSe::ve100;

    // The provider's identity comes from the batch header, outside "RPS", so it is read before
    // that group is selected.
    if (l.rExtrai(1, QStringLiteral("Cabecalho"))) {
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = S("CPFCNPJRemetente");
        n.Prestador.Cnpj = n.PrestadorServico.IdentificacaoPrestador.Cnpj;
        n.PrestadorServico.RazaoSocial = S("RazaoSocialRemetente");
        n.PrestadorServico.Endereco.CodigoMunicipio = TomParaIbge(S("CodCidade"));
    }
    if (!l.rExtrai(1, QStringLiteral("RPS")))
        return true;

    // The writer of this layout calls the RPS's situation "SituacaoRPS".
    QString status = S("Status");
    if (status.isEmpty())
        status = S("SituacaoRPS");
    n.Status = Status(status);
    n.Prestador.InscricaoMunicipal = S("InscricaoMunicipalPrestador");
    Compartilhados(l, n, false);
    Itens(l, n);
    Totais(n);
    return true;
}

bool TNFSeR::LerNFSe_ISSDSF()
{
    Leitor.GrupoTodo();
    if (Nota(Leitor, m_nfse))
        VersaoNFSe = TVersaoNFSe::ve100;
    // Nota leaves the totals out; they are worked out here, once the items have been added up.
    Totais(m_nfse);
    return true;
}

} // namespace kiv::fiscal::nfselegado
