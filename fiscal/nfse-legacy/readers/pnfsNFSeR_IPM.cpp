// The Giap ("notaFiscal") and IPM ("nfse") notes: lower-case layouts whose ISS, net value and base the
// reader works out from what they carry.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

// The town writes "dd/mm/yyyy" and "hh:mm:ss"; anything else is no date.
TDataHora dataHoraIPM(const QString& data, const QString& hora)
{
    // The trimmed hour is kept apart because both its emptiness and its length decide how the text
    // below is built and read.
    const QString h = hora.trimmed();
    // An empty hour stands for midnight, so a date alone still gives a moment. The format follows
    // the length of the hour: "14:30" has five characters and is read without seconds, while
    // "14:30:15" and the midnight default need the longer format.
    const QDateTime d = QDateTime::fromString(data.trimmed() + QLatin1Char(' ') + (h.isEmpty() ? QStringLiteral("00:00:00") : h),
                                              h.size() == 5 ? QStringLiteral("dd/MM/yyyy HH:mm") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // Text that does not fit the format, or a day the month does not have, makes the QDateTime
    // invalid and comes back as 0, which callers store as no date.
    return d.isValid() ? diaDe(d.date(), d.time()) : 0;
}

} // namespace

// Reads a Giap note straight into m_nfse and refuses a document without "notaFiscal" with false.
// The groups below it are optional: a missing one leaves its fields as they were. The tax, net
// value and base are worked out last, because they need the rate and amounts gathered from the
// groups.
bool TNFSeR::LerNFSe_Giap()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    // S and D read from the group that rExtrai selected last, so each run of reads must follow its
    // own rExtrai and stand before the next one.
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    l.GrupoTodo();
    VersaoXML = QStringLiteral("1");
    if (!l.rExtrai(1, QStringLiteral("notaFiscal")))
        return false;
    if (l.rExtrai(2, QStringLiteral("dadosPrestador"))) {
        n.DataEmissao = l.rDatVcto(QStringLiteral("dataEmissao"));
        // Only one date is read from this layout, so the RPS shares the note's date and the
        // competence is derived from it.
        n.DataEmissaoRps = n.DataEmissao;
        n.Competencia = mesAno(n.DataEmissao);
        n.Numero = S("numeroNota");
        n.IdentificacaoRps.Numero = S("numeroRps");
        n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
        n.Status = TnfseStatusRPS::srNormal;
        n.Cancelada = TnfseSimNao::snNao;
        n.CodigoVerificacao = S("codigoVerificacao");
        n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = S("im");
    }
    n.InfID.ID = digitos(n.Numero);
    // This group supplies the provider's address, not the service itself; the service comes from
    // "detalheServico".
    if (l.rExtrai(2, QStringLiteral("dadosServico"))) {
        TEndereco& e = n.PrestadorServico.Endereco;
        e.Endereco = S("logradouro");
        e.Numero = S("numero");
        e.Bairro = S("bairro");
        e.Complemento = S("complemento");
        e.xMunicipio = S("cidade");
        e.UF = S("uf");
        e.xPais = S("pais");
        e.CEP = S("cep");
    }
    if (l.rExtrai(2, QStringLiteral("dadosTomador"))) {
        TDadosTomador& t = n.Tomador;
        t.IdentificacaoTomador.CpfCnpj = S("documento");
        t.IdentificacaoTomador.InscricaoEstadual = S("ie");
        t.RazaoSocial = S("nomeTomador");
        t.Endereco.Endereco = S("logradouro");
        t.Endereco.Numero = S("numero");
        t.Endereco.Complemento = S("complemento");
        t.Endereco.Bairro = S("bairro");
        // No municipality code is read for the customer, so a fixed "0" is stored and the city is
        // known by its name and state.
        t.Endereco.CodigoMunicipio = QStringLiteral("0");
        t.Endereco.xMunicipio = S("cidade");
        t.Endereco.UF = S("uf");
        t.Endereco.CEP = S("cep");
        t.Contato.Email = S("email");
    }
    TValores& v = n.Servico.Valores;
    if (l.rExtrai(2, QStringLiteral("detalheServico"))) {
        // A rate at this level is provisional: when an "item" is found below, its own "aliquota"
        // replaces it without any test.
        v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
        v.ValorPis = D("pisPasep");
        v.ValorCofins = D("cofins");
        v.ValorInss = D("inss");
        v.ValorIr = D("ir");
        v.ValorCsll = D("csll");
        v.ValorIssRetido = D("issRetido");
        v.ValorDeducoes = D("deducaoMaterial");
        v.DescontoIncondicionado = D("descontoIncondicional");
        // Withholding is deduced from the amount, as no separate flag is read: 12.50 withheld
        // gives stRetencao, zero gives stNormal.
        v.IssRetido = v.ValorIssRetido > Moeda() ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
        n.OutrasInformacoes = S("obs");
        // There is no loop here, so a single "item" gives the note its service code, description,
        // rate and value. It comes after the other amounts because selecting it moves the reader
        // away from "detalheServico".
        if (l.rExtrai(3, QStringLiteral("item"))) {
            n.Servico.CodigoCnae = S("cnae");
            n.Servico.ItemListaServico = S("codigo");
            n.Servico.Discriminacao = S("descricao");
            v.Aliquota = l.rDbl(QStringLiteral("aliquota"));
            v.ValorServicos = D("valor");
        }
    }
    // The tax is calculated, not read, and must wait for the item's value and rate: 1000.00 at a
    // rate of 2 gives 20.00.
    v.ValorIss = percentual(v.ValorServicos, v.Aliquota);
    // Only withheld ISS lowers the net value, not the calculated tax: 1000.00 of services with
    // 50.00 of deductions and 20.00 withheld leaves 930.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    v.BaseCalculo = v.ValorLiquidoNfse;
    return true;
}

// Reads an IPM note into m_nfse group by group: RPS, note, provider, customer and items. The
// header amounts come from "nf", while the note's ISS, base and withheld ISS are sums over the
// "lista" rows.
bool TNFSeR::LerNFSe_IPM()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    l.GrupoTodo();
    VersaoXML = QStringLiteral("1");
    if (!l.rExtrai(1, QStringLiteral("nfse")))
        return true;
    if (l.rExtrai(2, QStringLiteral("rps"))) {
        n.IdentificacaoRps.Numero = S("nro_recibo_provisorio");
        n.IdentificacaoRps.Serie = S("serie_recibo_provisorio");
        // Date and hour are separate elements here; dataHoraIPM joins them and gives 0 when they
        // form no date.
        n.DataEmissaoRps = dataHoraIPM(S("data_emissao_recibo_provisorio"), S("hora_emissao_recibo_provisorio"));
    }
    TValores& v = n.Servico.Valores;
    if (l.rExtrai(2, QStringLiteral("nf"))) {
        n.Numero = S("numero");
        n.CodigoVerificacao = S("codigo_autenticidade");
        // The number has two possible elements, and "numero" has priority. Only when it is empty
        // are "numero_nfse" and the series and date that go with it read.
        if (n.Numero.isEmpty()) {
            n.Numero = S("numero_nfse");
            n.SeriePrestacao = S("serie_nfse");
            n.DataEmissao = dataHoraIPM(S("data_nfse"), S("hora_nfse"));
        }
        // Only an exact upper-case "C" cancels; any other text, an empty one too, is a normal
        // note. Status and Cancelada are set together so that they cannot disagree.
        if (S("situacao") == QLatin1String("C")) {
            n.Status = TnfseStatusRPS::srCancelado;
            n.Cancelada = TnfseSimNao::snSim;
        } else {
            n.Status = TnfseStatusRPS::srNormal;
            n.Cancelada = TnfseSimNao::snNao;
        }
        v.ValorServicos = D("valor_total");
        v.DescontoIncondicionado = D("valor_desconto");
        v.ValorIr = D("valor_ir");
        v.ValorInss = D("valor_inss");
        v.ValorCsll = D("valor_contribuicao_social");
        v.ValorPis = D("valor_pis");
        v.ValorCofins = D("valor_cofins");
        n.OutrasInformacoes = S("observacao");
    }
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll +
                                            v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    if (l.rExtrai(2, QStringLiteral("prestador"))) {
        n.Prestador.Cnpj = S("cpfcnpj");
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = aEsquerda(n.Prestador.Cnpj, 14);
        n.PrestadorServico.Endereco.CodigoMunicipio = S("cidade");
    }
    if (l.rExtrai(2, QStringLiteral("tomador"))) {
        TDadosTomador& t = n.Tomador;
        // The width follows the kind of customer: "J" is a company with a CNPJ of 14 digits, and
        // any other value is taken as a person with a CPF of 11.
        t.IdentificacaoTomador.CpfCnpj = aEsquerda(S("cpfcnpj"), S("tipo") == QLatin1String("J") ? 14 : 11);
        t.IdentificacaoTomador.InscricaoEstadual = S("ie");
        t.RazaoSocial = S("nome_razao_social");
        t.Endereco.Endereco = S("logradouro");
        t.Endereco.Numero = S("numero_residencia");
        t.Endereco.Complemento = S("complemento");
        t.Endereco.Bairro = S("bairro");
        t.Endereco.CodigoMunicipio = S("cidade");
        t.Endereco.CEP = S("cep");
        t.Contato.Email = S("email");
        // Area code and number are joined without a separator, so "47" and "33334444" become
        // "4733334444".
        t.Contato.Telefone = S("ddd_fone_comercial") + S("fone_comercial");
    }
    if (l.rExtrai(2, QStringLiteral("itens"))) {
        // The loop adds to these three sums, so they must start from zero. Without an "itens"
        // group they are not touched.
        v.ValorIssRetido = Moeda();
        v.BaseCalculo = Moeda();
        v.ValorIss = Moeda();
        // Rows are counted from 1 and the loop ends at the first index not found.
        for (int k = 1; l.rExtrai(3, QStringLiteral("lista"), k); ++k) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            const QString tributa = S("tributa_municipio_prestador");
            // "1" means taxed in the provider's municipality, "0" taxed outside it, and other text
            // leaves the nature undecided. The field belongs to the note, so with several rows the
            // last one decides, as it does for the municipality and taxation codes below.
            n.NaturezaOperacao = tributa == QLatin1String("1")   ? TnfseNaturezaOperacao::no1
                                 : tributa == QLatin1String("0") ? TnfseNaturezaOperacao::no2
                                                                 : TnfseNaturezaOperacao::no0;
            n.Servico.CodigoMunicipio = S("codigo_local_prestacao_servico");
            n.Servico.CodigoTributacaoMunicipio = S("situacao_tributaria");
            i.ItemListaServico = aEsquerda(S("codigo_item_lista_servico"), 4);
            i.TipoUnidade = pnfsConversao::StrToUnidade(ok, S("unidade_codigo"));
            i.Quantidade = D("unidade_quantidade");
            i.ValorUnitario = D("unidade_valor_unitario");
            i.Descricao = S("descritivo");
            i.Aliquota = l.rDbl(QStringLiteral("aliquota_item_lista_servico"));
            i.ValorServicos = D("valor_tributavel");
            i.BaseCalculo = i.ValorServicos;
            i.ValorDeducoes = D("valor_deducao");
            // Each row is taxed at its own rate before being added up: 500.00 at 3 and 200.00 at 2
            // give 15.00 and 4.00, so the note ends with 19.00 of ISS on a base of 700.00.
            i.ValorIss = percentual(i.BaseCalculo, i.Aliquota);
            // The withheld ISS is read from the row but kept only in the note's sum.
            v.ValorIssRetido += D("valor_issrf");
            v.BaseCalculo += i.BaseCalculo;
            v.ValorIss += i.ValorIss;
            const QString situacao = S("situacao_tributaria");
            // "0" is normal and "2" is substitution; everything else, an empty code included,
            // counts as withheld. The last row decides for the note.
            v.IssRetido = situacao == QLatin1String("0")   ? TnfseSituacaoTributaria::stNormal
                          : situacao == QLatin1String("2") ? TnfseSituacaoTributaria::stSubstituicao
                                                           : TnfseSituacaoTributaria::stRetencao;
        }
    }
    return true;
}

} // namespace kiv::fiscal::nfselegado
