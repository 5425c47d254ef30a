// The SMARAPD layout: a flat lower-case RPS with "servico" and "fatura" lists, and a note whose
// provider is given as four heading lines.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_Proprios_p.h"

namespace kiv::fiscal::nfselegado {

using namespace proprios;

namespace {

// The ISS of both documents: the note's rate, or, when the document gives none, the first item's
// (the RPS carries its rate per item only).
void totais(TNFSe& n)
{
    // Both readers call this last, because the item loops are what build ValorServicos. The note
    // reader also has to have set the withheld amount before the net is worked out.
    TValores& v = n.Servico.Valores;
    // Zero counts as "no rate given". Items(0) is read only when the list has an entry, so a
    // document with no rate and no items keeps rate 0 and gets an ISS of 0.
    if (v.Aliquota == 0 && n.Servico.ItemServico.Count() > 0)
        v.Aliquota = n.Servico.ItemServico.Items(0).Aliquota;
    // The rate is a percentage of the gross services: 1000.00 at 5 gives 50.0000, rounded to four
    // places. Deductions and discounts do not lower this amount.
    v.ValorIss = percentual(v.ValorServicos, v.Aliquota);
    // Only deductions, discounts and withheld ISS come off here; PIS, COFINS, INSS, IR and CSLL
    // stay in the net, unlike in the SP reader. With services of 1000.00, deductions of 100.00 and
    // 50.00 withheld, the net is 850.00.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    v.BaseCalculo = v.ValorLiquidoNfse;
}

QString aparado(const QString& s) { return s.trimmed(); }

} // namespace

// Reads the heading fields first, then the "servico" groups, then the "fatura" groups, and works
// out the totals at the end. The result is true whenever it returns; a bad instalment number
// leaves by exception instead.
bool TNFSeR::LerRps_SMARAPD()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    // S and D name only a tag, so what they return depends on the group the reader currently
    // stands on. Inside the loops below that is the item or the instalment just extracted.
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    TValores& v = n.Servico.Valores;
    l.GrupoTodo();
    VersaoXML = QStringLiteral("1");

    n.IdentificacaoRps.Serie = S("codseriedocumento");
    n.IdentificacaoRps.Numero = S("numerort");
    n.DataEmissaoRps = l.rDatVcto(QStringLiteral("dataemissaort"));
    // The conversion reports through ok, but the reading goes on whatever it says.
    n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("codnaturezaoperacao"));
    n.DataEmissao = l.rDatVcto(QStringLiteral("dataemissao"));
    n.Competencia = S("fatorgerador");
    n.OutrasInformacoes = S("observacao");
    // The status is fixed, not read: an RPS from this layout is recorded as normal and not
    // cancelled.
    n.Status = TnfseStatusRPS::srNormal;
    n.Cancelada = TnfseSimNao::snNao;
    n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
    n.InfID.ID = digitos(n.Numero);
    n.Transportadora.xNomeTrans = S("razaotransportadora");
    n.Transportadora.xCpfCnpjTrans = S("cpfcnpjtransportadora");
    n.Transportadora.xEndTrans = S("enderecotransportadora");
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = S("inscricaomunicipalemissor");
    // The registration is kept in both provider records, PrestadorServico and Prestador, so a
    // change to one assignment must keep the other in step.
    n.Prestador.InscricaoMunicipal = n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal = S("inscricaomunicipaltomador");
    t.IdentificacaoTomador.InscricaoEstadual = S("inscricaoestadualtomador");
    t.IdentificacaoTomador.CpfCnpj = S("cpfcnpjtomador");
    t.RazaoSocial = S("razaotomador");
    t.Endereco.Endereco = S("enderecotomador");
    t.Endereco.Numero = S("numeroendereco");
    t.Endereco.Bairro = S("bairrotomador");
    t.Endereco.CodigoMunicipio = S("cidadetomador");
    // The layout's single city text fills both the code and the name; no lookup is made between
    // them.
    t.Endereco.xMunicipio = t.Endereco.CodigoMunicipio;
    t.Endereco.UF = S("estadotomador");
    t.Endereco.CEP = S("ceptomador");
    t.Contato.Email = S("emailtomador");
    t.Contato.Telefone = S("fonetomador");
    v.ValorPis = D("pis");
    v.ValorCofins = D("cofins");
    v.ValorInss = D("inss");
    v.ValorIr = D("irrf");
    v.ValorCsll = D("csll");
    v.JustificativaDeducao = S("descdeducoesconstrucao");
    v.ValorDeducoes = D("totaldeducoesconstrucao");

    // Groups are numbered from 1 and the loop ends at the first number not found, so a document
    // without items skips it and leaves ValorServicos as it was.
    for (int k = 1; l.rExtrai(1, QStringLiteral("servico"), k); ++k) {
        v.JustificativaDeducao = S("descdeducoesconstrucao");
        v.ValorDeducoes = D("totaldeducoesconstrucao");
        // The flag belongs to the whole service, not to the item, so the last item read decides
        // it. The match is exact: "True" or an empty text counts as not withheld.
        v.IssRetido = S("impostoretido") == QLatin1String("true") ? TnfseSituacaoTributaria::stRetencao
                                                                 : TnfseSituacaoTributaria::stNormal;
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        // The service takes the first description that is not empty; later items leave it alone
        // and keep their text only in their own Descricao.
        if (n.Servico.Discriminacao.isEmpty())
            n.Servico.Discriminacao = S("descricao");
        i.Descricao = S("descricao");
        i.Quantidade = D("quantidade");
        i.CodLCServ = S("codatividade");
        i.ValorUnitario = D("valorunitario");
        // The item total is calculated here, not read: 3 units at 12.50 give 37.50, held to four
        // places.
        i.ValorTotal = moeda4(i.ValorUnitario * i.Quantidade);
        i.Tributavel = TnfseSimNao::snSim;
        i.Aliquota = l.rDbl(QStringLiteral("aliquota"));
        // Added, not assigned: the sum starts from what the record already holds, so the record
        // must come in with ValorServicos at zero.
        v.ValorServicos += i.ValorTotal;
    }
    for (int k = 1; l.rExtrai(1, QStringLiteral("fatura"), k); ++k) {
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        // The instalment number must be a whole number; a text such as "1a" throws ELeituraNFSe
        // with the tag name and ends the whole reading.
        p.Parcela = inteiroEstrito(S("numfatura"), QStringLiteral("numfatura"));
        p.DataVencimento = l.rDatVcto(QStringLiteral("vencimentofatura"));
        p.Valor = D("valorfatura");
    }
    // Needs the items complete: it uses their sum and, as no document rate is read above, normally
    // the first item's rate.
    totais(n);
    return true;
}

// Works like the RPS reader, but the note brings its own rate, withheld amount and item totals,
// and the provider has to be cut out of four heading lines.
bool TNFSeR::LerNFSe_SMARAPD()
{
    TLeitorXml& l = Leitor;
    TNFSe& n = m_nfse;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto D = [&](const char* t) { return l.rDec(QString::fromLatin1(t)); };
    bool ok = false;
    TValores& v = n.Servico.Valores;
    l.GrupoTodo();
    VersaoXML = QStringLiteral("1");

    n.Numero = S("NumeroNota");
    n.CodigoVerificacao = S("ChaveValidacao");
    // One emission date serves for the RPS, the note and the receipt, and for the cancellation
    // further down. Competencia keeps the same tag as raw text.
    n.DataEmissaoRps = l.rDatHor(QStringLiteral("DataEmissao"));
    n.Competencia = S("DataEmissao");
    n.DataEmissao = n.DataEmissaoRps;
    n.NaturezaOperacao = pnfsConversao::StrToNaturezaOperacao(ok, S("NaturezaOperacao"));
    n.dhRecebimento = n.DataEmissao;
    // The validation key doubles as the protocol.
    n.Protocolo = n.CodigoVerificacao;
    n.OutrasInformacoes = S("Observacao");
    // Only the exact word "Cancelada" cancels; another text, or none, leaves the note normal.
    if (S("SituacaoNf") == QLatin1String("Cancelada")) {
        n.Status = TnfseStatusRPS::srCancelado;
        n.Cancelada = TnfseSimNao::snSim;
        n.NfseCancelamento.DataHora = n.DataEmissao;
    } else {
        n.Status = TnfseStatusRPS::srNormal;
        n.Cancelada = TnfseSimNao::snNao;
    }
    n.IdentificacaoRps.Numero = S("NumeroRps");
    n.IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
    n.InfID.ID = digitos(n.Numero);

    TDadosPrestador& p = n.PrestadorServico;
    p.RazaoSocial = aparado(S("TimbreContribuinteLinha1"));
    // The second line is cut at its first comma and first hyphen: "Rua A, 120 - Centro" has them
    // at 5 and 11, giving street "Rua A", number "120" and district "Centro". Without a comma the
    // whole line becomes the street and the number stays empty; without a hyphen the number runs
    // to the end of the line.
    const QString linha2 = aparado(S("TimbreContribuinteLinha2"));
    const qsizetype c = linha2.indexOf(QLatin1Char(','));
    const qsizetype d = linha2.indexOf(QLatin1Char('-'));
    p.Endereco.Endereco = aparado(c < 0 ? linha2 : linha2.left(c));
    p.Endereco.Numero = c < 0 ? QString() : aparado(linha2.mid(c + 1, d < 0 ? -1 : d - c - 1));
    p.Endereco.Bairro = d < 0 ? QString() : aparado(linha2.mid(d + 1));
    // What stands before the first hyphen is dropped, and the next hyphen parts city from state:
    // "abc - Santos - SP" gives "Santos" and "SP". With no hyphen both stay empty; with just one,
    // the rest is the city and the state is empty.
    const QString linha3 = aparado(S("TimbreContribuinteLinha3"));
    const qsizetype h = linha3.indexOf(QLatin1Char('-'));
    const QString resto = h < 0 ? QString() : aparado(linha3.mid(h + 1));
    const qsizetype h2 = resto.indexOf(QLatin1Char('-'));
    p.Endereco.xMunicipio = aparado(h2 < 0 ? resto : resto.left(h2));
    p.Endereco.UF = h2 < 0 ? QString() : aparado(resto.mid(h2 + 1));
    const QString linha4 = aparado(S("TimbreContribuinteLinha4"));
    // The label splits the fourth line; if it is missing, registration and CNPJ are left
    // untouched.
    const qsizetype pos = linha4.indexOf(QStringLiteral("CPF/CNPJ:"));
    if (pos >= 0) {
        // The registration starts at the fixed position 22 and stops one character short of the
        // label: with the label at 30, seven characters are taken, 22 to 28. The 9 below is the
        // length of "CPF/CNPJ:".
        p.IdentificacaoPrestador.InscricaoMunicipal = pos > 22 ? aparado(linha4.mid(22, pos - 1 - 22)) : QString();
        p.IdentificacaoPrestador.Cnpj = aparado(linha4.mid(pos + 9));
    }

    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.InscricaoMunicipal = S("ClienteInscricaoMunicipal");
    t.IdentificacaoTomador.CpfCnpj = S("ClienteCNPJCPF");
    t.RazaoSocial = S("ClienteNomeRazaoSocial");
    t.Endereco.Endereco = S("ClienteEndereco");
    t.Endereco.Numero = S("ClienteNumeroLogradouro");
    t.Endereco.Bairro = S("ClienteBairro");
    // The customer's city comes by name only, so the code is set to "0".
    t.Endereco.CodigoMunicipio = QStringLiteral("0");
    t.Endereco.xMunicipio = S("ClienteCidade");
    t.Endereco.UF = S("ClienteUF");
    t.Endereco.CEP = S("ClienteCEP");
    t.Contato.Email = S("ClienteEmail");
    // The phone may come in either tag; joining them works because an empty one adds nothing.
    t.Contato.Telefone = S("ClienteFone") + S("TelefoneTomador");
    n.Servico.CodigoCnae = S("CodigoAtividade");
    v.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
    // The withheld amount is read only when the flag is exactly "true"; it then lowers the net in
    // totais.
    if (S("ImpostoRetido") == QLatin1String("true")) {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = D("ISSQNCliente");
    } else {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    }
    v.ValorPis = D("Pis");
    v.ValorCofins = D("Cofins");
    v.ValorInss = D("Inss");
    v.ValorIr = D("Irrf");
    v.ValorCsll = D("Csll");
    n.Servico.CodigoTributacaoMunicipio = n.Servico.CodigoCnae;

    for (int k = 1; l.rExtrai(1, QStringLiteral("ITENS"), k); ++k) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        if (n.Servico.Discriminacao.isEmpty())
            n.Servico.Discriminacao = S("Servico");
        i.Descricao = S("Servico");
        i.Quantidade = D("Quantidade");
        i.ValorUnitario = D("ValorUnitario");
        // Here the item total is taken as the note states it, not recalculated from quantity and
        // unit price as in the RPS.
        i.ValorTotal = D("ValorTotal");
        i.Tributavel = TnfseSimNao::snSim;
        i.Aliquota = l.rDbl(QStringLiteral("Aliquota"));
        v.ValorServicos += i.ValorTotal;
    }
    // The note's own Aliquota has priority; the first item's is used only when that is 0.
    totais(n);
    return true;
}

} // namespace kiv::fiscal::nfselegado
