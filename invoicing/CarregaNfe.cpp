/*
 * Turns one outgoing invoice stored in the database into a complete NF-e or NFC-e record and
 * places it in the component that handles the notes. The loader reads issuer, buyer, items with
 * their taxes, totals, transport, billing, payments and free text, in that order, because the
 * later parts use what the earlier ones found: the item loop gathers the sums that the totals and
 * the text print. Everything is built in a local document, and the number is reserved near the
 * end. The wrapper then looks at the two result flags, sets the web service options and writes the
 * XML.
 */
#include "invoicing/CarregaNfe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/Arredondamento.h"
#include "invoicing/CstCfop.h"
#include "invoicing/Linhas.h"
#include "invoicing/Lotes.h"
#include "invoicing/NumeracaoNf.h"
#include "platform/db/Connection.h"

#include <QTime>
#include <cmath>

namespace kiv::invoicing {

using namespace fiscal;
using namespace fiscal::nfe;
using platform::db::Params;

namespace {

Params um(const char* nome, const QVariant& valor) { return Params {{QString::fromLatin1(nome), valor}}; }

QString formata(const Decimal& d, const char* padrao) { return d.format(QString::fromLatin1(padrao)); }

// Runs a code-to-enum converter and drops its success flag, so a code the converter flags as
// unknown yields whatever it returned instead of being handled here. E has to be named at the
// call; F is deduced from the converter.
template <typename E, typename F>
E leniente(F conversao, const QString& codigo)
{
    bool ok = false;
    return conversao(ok, codigo);
}

// Translates the finality word stored in the invoice into the one-digit code that
// StrToFinalidadeNFe reads. GARANTIA shares code 1 with NORMAL, although the item loop treats it
// like DEVOLUCAO when it chooses product codes. An unlisted word gives an empty string, which goes
// through the lenient conversion.
QString codigoFinalidade(const QString& finnfe)
{
    if (finnfe == QLatin1String("NORMAL") || finnfe == QLatin1String("GARANTIA"))
        return QStringLiteral("1");
    if (finnfe == QLatin1String("COMPLEMENTAR"))
        return QStringLiteral("2");
    if (finnfe == QLatin1String("AJUSTE"))
        return QStringLiteral("3");
    if (finnfe == QLatin1String("DEVOLUCAO"))
        return QStringLiteral("4");
    return {};
}

// Matches the whole stored text, with its accents and letter case, so the table has to change
// together with the texts written to modfrete. An empty or unlisted text means no freight.
TpcnModalidadeFrete modalidadeFrete(const QString& texto)
{
    static const QList<std::pair<QString, TpcnModalidadeFrete>> tabela = {
        {QStringLiteral("Frete por conta do remetente"), TpcnModalidadeFrete::mfContaEmitente},
        {QStringLiteral("Frete por conta do destinatário"), TpcnModalidadeFrete::mfContaDestinatario},
        {QStringLiteral("Frete por conta de terceiros"), TpcnModalidadeFrete::mfContaTerceiros},
        {QStringLiteral("Transporte próprio p/conta do Remetente"), TpcnModalidadeFrete::mfProprioRemetente},
        {QStringLiteral("Transporte próprio p/conta do Destinatário"), TpcnModalidadeFrete::mfProprioDestinatario}};
    for (const auto& [t, m] : tabela)
        if (t == texto)
            return m;
    return TpcnModalidadeFrete::mfSemFrete;
}

// Fills the buyer's address from a customer or supplier row; both kinds of row must therefore
// offer these column names. The issuer's address is filled separately because its row keeps the
// city code under id_municipio_ibge, not codigo_municipio_ibge.
void endereco(TenderEmit& e, const Linha& l)
{
    e.xLgr = l.txt(QStringLiteral("endereco"));
    e.nro = l.txt(QStringLiteral("numero"));
    e.xCpl = l.txt(QStringLiteral("complemento"));
    e.xBairro = l.txt(QStringLiteral("bairro"));
    e.cMun = l.inteiro(QStringLiteral("codigo_municipio_ibge"));
    e.xMun = l.txt(QStringLiteral("cidade"));
    e.UF = l.txt(QStringLiteral("uf"));
    e.CEP = l.inteiro(QStringLiteral("cep"));
    e.cPais = 1058;
    e.xPais = QStringLiteral("BRASIL");
    e.fone = l.txt(QStringLiteral("telefone1"));
}

} // namespace

// Derives the payment code from words found inside the free description of a payment method. The
// first table entry contained in the text wins, so order matters: "Cartao Credito Loja" becomes
// 03, because CREDITO stands before LOJA. Only letter case is folded, not accents.
FormaPagamento formaPagamentoDaDescricao(const QString& descricao)
{
    const QString d = descricao.toUpper();
    // Each row holds the word sought, the payment code, and whether the payment is marked as not
    // integrated with the till. The caller replaces that mark when the payment carries a tef_nsu.
    static const QList<std::tuple<const char*, const char*, bool>> tabela = {
        {"DINHEIRO", "01", false}, {"CHEQUE", "02", false},     {"CREDITO", "03", true},     {"DEBITO", "04", true},
        {"BANRI", "04", false},    {"PRAZO", "05", false},      {"LOJA", "05", false},       {"ALIMENTACAO", "10", false},
        {"REFEICAO", "11", false}, {"PRESENTE", "12", false},   {"COMBUSTIVEL", "13", false}, {"PIX", "17", true},
        {"SEM PAGAMENTO", "90", false}};
    // Code 90 (no payment) also sets the flag that makes the caller clear the amount.
    for (const auto& [palavra, codigo, naoIntegrado] : tabela)
        if (d.contains(QLatin1String(palavra)))
            return {QString::fromLatin1(codigo), naoIntegrado, QLatin1String(codigo) == QLatin1String("90")};
    // Nothing matched, which includes an empty description: code 99, for which the caller also
    // sends the description itself.
    return {QStringLiteral("99"), false, false};
}

// Fills nfe from the invoice idNfSaida and tells by two flags how far it got. If the row does not
// exist, encontrada stays false; if an NFC-e customer lacks the city code or CEP, encontrada is
// true and carregada false. Both cases add an alert to avisos and leave nfe untouched. Only when
// carregada is true are nfe, the number, the state and the NFC-e settings filled. A successful
// call also reserves the invoice's number in the database, so it is more than a read.
CargaNfe carrega_nfe_nf_saida(platform::db::Connection& conn, int idNfSaida, const ConfiguracaoFaturamento& config, TNFe& nfe,
                              AvisosFaturamento& avisos)
{
    CargaNfe r;
    const auto achada = talvez(conn, QStringLiteral("select * from nf_saida where id_nf_saida = :id"), um("id", idNfSaida));
    if (!achada) {
        avisos.alerta(QStringLiteral("Alerta"), QStringLiteral("Número de nota não encontrado"));
        return r;
    }
    const Linha& n = *achada;
    // Set before anything else can fail, so that a caller can tell a missing invoice from one
    // whose data is incomplete.
    r.encontrada = true;
    const Linha e = primeira(conn, QStringLiteral("select * from empresa limit 1"));
    const QString modelo = n.txt(QStringLiteral("modelo"));
    // Any model other than 55 follows the NFC-e path below: optional buyer, internal operation,
    // its own numbering and folder.
    const bool nfe55 = modelo == QLatin1String("55");
    const QString finnfe = n.txt(QStringLiteral("finnfe"));
    const Params pid = um("id", idNfSaida);

    // Filled into a fresh record and handed over only when whole.
    TNFe doc;
    doc.infNFe.Versao = 4.00;
    TIde& ide = doc.Ide;
    ide.cUF = e.inteiro(QStringLiteral("id_uf_ibge"));
    ide.natOp = primeira(conn, QStringLiteral("select descricao from movimentoestoque where codigo = :c"), um("c", n.txt(QStringLiteral("natop"))))
                    .txt(QStringLiteral("descricao"));
    ide.indPag = leniente<TpcnIndicadorPagamento>(StrToIndPag, n.txt(QStringLiteral("indpag")));
    ide.modelo = modelo.toInt();
    ide.serie = n.inteiro(QStringLiteral("serie"));
    ide.dEmi = TTimeZoneConf::InstanteNaUF(platform::db::serverNow(conn), ide.cUF);  // the server's instant, when sent
    // Only the exact word ENTRADA makes an incoming note; any other value is taken as outgoing.
    ide.tpNF = n.txt(QStringLiteral("tpnf")) == QLatin1String("ENTRADA") ? TTipoNFe::tnEntrada : TTipoNFe::tnSaida;
    ide.cMunFG = e.inteiro(QStringLiteral("id_municipio_ibge"));
    ide.tpImp = StrToZUDaTipoImpressao(n.txt(QStringLiteral("tpimp")));
    ide.finNFe = leniente<TpcnFinalidadeNFe>(StrToFinalidadeNFe, codigoFinalidade(finnfe));
    ide.indFinal = leniente<TpcnConsumidorFinal>(StrToConsumidorFinal, n.txt(QStringLiteral("indfinal")));
    ide.indPres = leniente<TpcnPresencaComprador>(StrToPresencaComprador, n.txt(QStringLiteral("indpres")));
    ide.indIntermed = n.txt(QStringLiteral("indpres")) != QLatin1String("1") ? TindIntermed::iiOperacaoSemIntermediador
                                                                            : TindIntermed::iiSemOperacao;
    ide.procEmi = StrToZUDaProcessoEmissao(n.txt(QStringLiteral("procemi")));
    ide.verProc = n.txt(QStringLiteral("verproc"));
    ide.tpAmb = leniente<fiscal::TZUDaTipoAmbiente>(fiscal::CodigoToTipoAmbiente, n.txt(QStringLiteral("tpamb")));
    // References come from two tables: the returned notes here, and those of
    // nf_saida_referenciadas after the payments. Both append to the same list, so the returned
    // notes stand first.
    for (const Linha& d : linhas(conn, QStringLiteral("select chave from nf_saida_devolucao where id_nf_saida = :id order by id_nf_saida_devolucao"), pid))
        ide.NFref.New().refNFe = d.txt(QStringLiteral("chave"));

    TEmit& emit = doc.Emit;
    emit.xNome = e.txt(QStringLiteral("razaosocial"));
    emit.xFant = e.txt(QStringLiteral("fantasia"));
    emit.IE = e.txt(QStringLiteral("inscest"));
    emit.CRT = leniente<TpcnCRT>(StrToCRT, e.txt(QStringLiteral("regime_icms")));
    emit.CNPJCPF = e.txt(QStringLiteral("cnpj"));
    emit.IM = e.txt(QStringLiteral("inscmun"));
    emit.EnderEmit.xLgr = e.txt(QStringLiteral("endereco"));
    emit.EnderEmit.nro = e.txt(QStringLiteral("numero"));
    emit.EnderEmit.xCpl = e.txt(QStringLiteral("complemento"));
    emit.EnderEmit.xBairro = e.txt(QStringLiteral("bairro"));
    emit.EnderEmit.cMun = e.inteiro(QStringLiteral("id_municipio_ibge"));
    emit.EnderEmit.xMun = e.txt(QStringLiteral("cidade"));
    emit.EnderEmit.UF = e.txt(QStringLiteral("uf"));
    emit.EnderEmit.CEP = e.inteiro(QStringLiteral("cep"));
    emit.EnderEmit.fone = e.txt(QStringLiteral("telefone1"));

    TDest& dest = doc.Dest;
    // Stays empty for an NFC-e, whose destination is fixed as internal below without looking at
    // the state.
    QString ufDestino;
    const QString cpfcnpj = n.txt(QStringLiteral("cpfcnpj"));
    // In an NFC-e the buyer may be anonymous, or known only by a CPF or CNPJ. A registered
    // customer adds name, e-mail and address; the buyer is marked as a non-contributor in either
    // case.
    if (!nfe55) {
        const auto c = talvez(conn, QStringLiteral("select c.* from clientes as c where cpf = :cpfcnpj or cgc = :cpfcnpj order by id_cliente limit 1"),
                              um("cpfcnpj", cpfcnpj));
        // The test for an empty document matters: a customer saved with a blank cpf or cgc would
        // match a sale without identification, and the note would go out in that customer's name.
        if (c && !cpfcnpj.isEmpty()) {
            // A registered customer must have both the city code and the CEP, since the address is
            // written from this row. Returning here leaves the invoice without a number, as none
            // has been reserved yet.
            if (c->txt(QStringLiteral("codigo_municipio_ibge")).isEmpty()) {
                avisos.alerta(QStringLiteral("Alerta"), QStringLiteral("Código do município do IBGE inválido no cliente"));
                return r;
            }
            if (c->txt(QStringLiteral("cep")).isEmpty()) {
                avisos.alerta(QStringLiteral("Alerta"), QStringLiteral("CEP inválido no cliente"));
                return r;
            }
            dest.indIEDest = TindIEDest::inNaoContribuinte;
            dest.xNome = c->txt(QStringLiteral("nome"));
            dest.Email = c->txt(QStringLiteral("email"));
            dest.CNPJCPF = cpfcnpj;
            endereco(dest.EnderDest, *c);
        } else {
            // No customer matched: only the document number typed in the sale is sent, with
            // neither name nor address.
            dest.CNPJCPF = cpfcnpj;
            dest.indIEDest = TindIEDest::inNaoContribuinte;
        }
    } else {
        Linha d;
        const bool cliente = n.txt(QStringLiteral("tipo_faturamento")) == QLatin1String("CLIENTE");
        // An invoice without an order goes to a supplier, found through the warranty or return
        // whose id is in num_pedido_devolucao; otherwise the buyer is the customer of the order.
        // This choice is separate from tipo_faturamento, which decides below which document column
        // is read.
        if (n.vazio(QStringLiteral("num_pedido"))) {
            d = primeira(conn, QStringLiteral("select * from fornecedores as f left join garantias as g on g.id_fornecedor = f.codigo"
                                              " where id_garantia = :id_garantia"),
                         um("id_garantia", n.inteiro(QStringLiteral("num_pedido_devolucao"))));
            dest.xNome = d.txt(QStringLiteral("razao_social"));
            const QString ie = d.txt(QStringLiteral("inscricao"));
            // The supplier's registration column holds either one of two fixed words or the
            // registration itself. This word has an accent, so it is a UTF-16 literal:
            // QLatin1String would read each UTF-8 byte of the source as a character of its own and
            // not match.
            if (ie == QStringLiteral("NÃO CONTRIBUINTE")) {
                dest.indIEDest = TindIEDest::inNaoContribuinte;
            } else if (ie == QLatin1String("ISENTO")) {
                dest.indIEDest = TindIEDest::inIsento;
            } else {
                dest.indIEDest = TindIEDest::inContribuinte;
                dest.IE = ie;
            }
        } else {
            d = primeira(conn, QStringLiteral("select c.* from clientes as c join pedidos as p on p.codigo_cliente = c.id_cliente"
                                              " where p.num_pedido = :num_pedido"),
                         um("num_pedido", n.inteiro(QStringLiteral("num_pedido"))));
            // For a customer the status comes from a column of its own, and inscricao is sent only
            // for CONTRIBUINTE. Any other value, including an empty one, counts as a
            // non-contributor. The share of the destination state below depends on this result.
            const QString indicador = d.txt(QStringLiteral("indicador_ie"));
            if (indicador == QLatin1String("CONTRIBUINTE")) {
                dest.indIEDest = TindIEDest::inContribuinte;
                dest.IE = d.txt(QStringLiteral("inscricao"));
            } else if (indicador == QLatin1String("ISENTO")) {
                dest.indIEDest = TindIEDest::inIsento;
            } else {
                dest.indIEDest = TindIEDest::inNaoContribuinte;
            }
            dest.xNome = d.txt(QStringLiteral("nome"));
            // The e-mail is that of the customer's first contact in the NFE sector, not the one in
            // the customer's own row as in the NFC-e path.
            dest.Email = primeira(conn, QStringLiteral("select email from clientes_contatos as c where id_cliente = :id_cliente and setor = :setor"
                                                       " order by id_clientes_contatos limit 1"),
                                  Params {{QStringLiteral("id_cliente"), d.inteiro(QStringLiteral("id_cliente"))}, {QStringLiteral("setor"), QStringLiteral("NFE")}})
                             .txt(QStringLiteral("email"))
                             .toLower();
        }
        // Suppliers are identified by cgc alone. A customer can be a company or a person, so
        // tipo_cliente picks cgc for JURIDICA and cpf for anything else.
        if (!cliente)
            dest.CNPJCPF = d.txt(QStringLiteral("cgc"));
        else
            dest.CNPJCPF = d.txt(QStringLiteral("tipo_cliente")) == QLatin1String("JURIDICA") ? d.txt(QStringLiteral("cgc"))
                                                                                              : d.txt(QStringLiteral("cpf"));
        if (cliente)
            dest.ISUF = d.txt(QStringLiteral("suframa"));
        endereco(dest.EnderDest, d);
        ufDestino = d.txt(QStringLiteral("uf"));
    }
    // A buyer abroad ("EX") is an export, as the CFOP's first digit (7) says.
    ide.idDest = !nfe55                                  ? TpcnDestinoOperacao::doInterna
                 : ufDestino.toUpper() == QLatin1String("EX") ? TpcnDestinoOperacao::doExterior
                 : e.txt(QStringLiteral("uf")).toUpper() != ufDestino.toUpper() ? TpcnDestinoOperacao::doInterestadual
                                                                                : TpcnDestinoOperacao::doInterna;

    // Sums of unrounded products over the items, used only in the free text; they are cut to two
    // decimals when formatted there.
    Decimal federal, estadual, municipal, creditoSimples;
    // The header's ICMS totals are what the items' groups carry as written.
    Decimal somaBc, somaIcms, somaFcpUfDest, somaIcmsUfDest, somaIcmsUfRemet;
    // The destination's share belongs only to an NF-e to a final consumer of another state who is no contributor.
    const bool partilhaDestino = nfe55 && ide.idDest == TpcnDestinoOperacao::doInterestadual
                              && ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal
                              && dest.indIEDest == TindIEDest::inNaoContribuinte;
    // Holds one note for the whole invoice: an item that sets it replaces the text of an earlier
    // one, so the last such item decides.
    QString notaDiferimento;
    int nItem = 0;
    const auto itens = linhas(conn, QStringLiteral("select * from nf_saida_itens where id_nf_saida = :id order by id_nf_saida_itens"), pid);
    // The products, classifications, supplier codes and deferral rules of every item, each kind in one statement.
    const bool devolucao = finnfe == QLatin1String("GARANTIA") || finnfe == QLatin1String("DEVOLUCAO");
    // Loads products by id. The keys arrive as strings and go to the server as one integer array;
    // "with ordinality" numbers them from 1, and lote_n carries that position so each row can be
    // matched to its key. Ordering by lote_n and then ctid keeps the rows of a key together in the
    // table's physical order.
    PorChave produtos([&conn](const QStringList& k) {
        QList<int> ids;
        for (const QString& c : k)
            ids << c.toInt();
        return linhasPorChave(conn,
                              QStringLiteral("select k.n as lote_n, p.* from unnest(cast(:k as int[])) with ordinality k(k, n)"
                                             " join produtos as p on p.id_produto = k.k order by k.n, p.ctid"),
                              um("k", arrayInteiros(ids)), int(k.size()));
    });
    // Classifications are keyed by the NCM text. The cast to bpchar compares as fixed-length text,
    // for which PostgreSQL ignores trailing blanks.
    PorChave classificacoes([&conn](const QStringList& k) {
        return linhasPorChave(conn,
                              QStringLiteral("select k.n as lote_n, c.* from unnest(cast(:k as bpchar[])) with ordinality k(k, n)"
                                             " join classificacao_fiscal c on c.classificacao = k.k order by k.n, c.ctid"),
                              um("k", arrayTexto(k)), int(k.size()));
    });
    // Finds the supplier's own code for a product and brand. A key is the pair joined by a comma,
    // as the split shows: "12,3" asks for product 12 of brand 3. The supplier comes from the
    // invoice's warranty or return. The inner select sits in the column list, so a pair without a
    // supplier code still gives a row, with a null code, and the item loop then keeps the
    // product's own code.
    PorChave codigosFornecedor([&conn, &n](const QStringList& k) {
        QList<int> produtos, marcas;
        for (const QString& c : k) {
            produtos << c.section(QLatin1Char(','), 0, 0).toInt();
            marcas << c.section(QLatin1Char(','), 1, 1).toInt();
        }
        return linhasPorChave(
            conn,
            QStringLiteral("select k.n as lote_n, (select f.codigo_prod_fornec from fornec_itens_estoque f where f.codigo_fornecedor = g.id_fornecedor"
                           " and f.codigo = k.p and f.codigo_marca = k.m limit 1) as codigo_fornecedor"
                           " from unnest(cast(:p as int[]), cast(:m as int[])) with ordinality k(p, m, n)"
                           " cross join garantias as g where g.id_garantia = :num_pedido_devolucao order by k.n"),
            Params {{QStringLiteral("p"), arrayInteiros(produtos)}, {QStringLiteral("m"), arrayInteiros(marcas)},
                    {QStringLiteral("num_pedido_devolucao"), n.inteiro(QStringLiteral("num_pedido_devolucao"))}},
            int(k.size()));
    });
    // Internal ICMS rules by code, needed here only for the deferral message that goes into the
    // free text.
    PorChave internos([&conn](const QStringList& k) {
        QList<int> codigos;
        for (const QString& c : k)
            codigos << c.toInt();
        return linhasPorChave(conn,
                              QStringLiteral("select k.n as lote_n, i.* from unnest(cast(:k as int[])) with ordinality k(k, n)"
                                             " join icminterno i on i.codigo = k.k order by k.n, i.ctid"),
                              um("k", arrayInteiros(codigos)), int(k.size()));
    });
    {
        // Collects the keys of all the items before the loop that uses them, so the number of
        // statements does not grow with the number of items. Keys must be built here exactly as
        // the item loop builds them for its lookups, or those lookups ask for keys that were not
        // gathered.
        QStringList ids, pares;
        for (const Linha& i : itens) {
            ids << QString::number(i.inteiro(QStringLiteral("id_produto")));
            pares << par(i.inteiro(QStringLiteral("id_produto")), i.inteiro(QStringLiteral("id_marca")));
        }
        // Products come first: the NCM and the tabela_icm gathered next are read from the product
        // rows, not from the invoice items.
        produtos.garante(ids);
        QStringList ncms, tabelas;
        for (const Linha& i : itens) {
            const Linha p = produtos.primeira(QString::number(i.inteiro(QStringLiteral("id_produto"))));
            ncms << p.txt(QStringLiteral("ncm"));
            // The same condition under which the item loop reads the deferral message: an invoice
            // with an order and an item with deferred ICMS. Change the two together.
            if (!n.vazio(QStringLiteral("num_pedido")) && i.dec(QStringLiteral("vicmsdif")).sign() > 0)
                tabelas << QString::number(p.inteiro(QStringLiteral("tabela_icm")));
        }
        classificacoes.garante(ncms);
        internos.garante(tabelas);
        if (devolucao)
            codigosFornecedor.garante(pares);
    }
    for (const Linha& i : itens) {
        const Linha p = produtos.primeira(QString::number(i.inteiro(QStringLiteral("id_produto"))));
        // The classification follows the product's current NCM, while the NCM sent in the note is
        // the one stored in the item. It serves only the approximate tax rates.
        const Linha cf = classificacoes.primeira(p.txt(QStringLiteral("ncm")));
        // Short readers for the item's columns, d for amounts and s for text. They hold a
        // reference to the current item and so live only within this turn of the loop.
        const auto d = [&i](const char* c) { return i.dec(QString::fromLatin1(c)); };
        const auto s = [&i](const char* c) { return i.txt(QString::fromLatin1(c)); };
        TDetCollectionItem& det = doc.Det.New();
        TProd& prod = det.Prod;
        // Items are numbered from 1 in the order in which they were saved, given by the query.
        prod.nItem = ++nItem;
        prod.cProd = p.txt(QStringLiteral("codigo_produto"));
        if (devolucao) {
            const QString fornecedor =
                codigosFornecedor.primeira(par(i.inteiro(QStringLiteral("id_produto")), i.inteiro(QStringLiteral("id_marca"))))
                    .txt(QStringLiteral("codigo_fornecedor"));
            // On a warranty or return the supplier should see its own product code; without one,
            // codigo_produto stays.
            if (!fornecedor.isEmpty())
                prod.cProd = fornecedor;
        }
        prod.xProd = QString(p.txt(QStringLiteral("descricao")).left(120) + QLatin1Char(' ') + s("inf_adicionais")).trimmed();
        prod.cEAN = s("cean");
        prod.cEANTrib = s("ceantrib");
        // Items with CFOP 6603 are marked as not adding to the note's total.
        prod.IndTot = s("cfop") == QLatin1String("6603") ? TpcnIndicadorTotal::itNaoSomaTotalNFe : TpcnIndicadorTotal::itSomaTotalNFe;
        prod.NCM = s("ncm");
        prod.CFOP = s("cfop");
        prod.uCom = s("ucom");
        prod.qCom = d("qcom");
        prod.vUnCom = d("vuncom");
        prod.uTrib = s("utrib");
        prod.qTrib = d("qtrib");
        // The taxable unit price is the one item amount rounded here: four places, ties to the
        // even digit. So 1.23445 becomes 1.2344 and 1.23455 becomes 1.2346.
        prod.vUnTrib = quatroCasas(d("vuntrib"));
        prod.vFrete = d("vfrete");
        prod.vSeg = d("vseg");
        prod.vDesc = d("vdesc");
        prod.vOutro = d("voutro");
        prod.vProd = d("vprod");
        prod.CEST = s("cest");
        prod.comb.cProdANP = i.inteiro(QStringLiteral("cprodanp"));
        prod.comb.UFcons = s("ufcons");
        prod.comb.descANP = s("descanp");
        if (config.reforma)
            prod.indBemMovelUsado = fiscal::TIndicadorEx::tieNenhum;
        TImposto& imp = det.Imposto;
        imp.vTotTrib = d("vtottrib");
        TICMS& icms = imp.ICMS;
        icms.orig = StrToOrigemMercadoria(s("orig"));
        // One column holds both kinds of code and its length tells them apart: "00" has two
        // characters and is a CST, "102" has three and is a CSOSN.
        if (s("cst").size() == 2)
            icms.CST = StrToCSTIcms(s("cst"));
        else
            icms.CSOSN = StrToCSOSNIcms(s("cst"));
        icms.modBC = leniente<TpcnDeterminacaoBaseIcms>(StrToDeterminacaoBaseIcms, s("modbc"));
        icms.pICMS = d("picms");
        icms.vBC = d("vbc");
        icms.vICMS = d("vicms");
        icms.modBCST = leniente<TpcnDeterminacaoBaseIcmsST>(StrToDeterminacaoBaseIcmsST, s("modbcst"));
        icms.pMVAST = d("pmvast");
        icms.vBCST = d("vbcst");
        icms.pICMSST = d("picmsst");
        icms.vICMSST = d("vicmsst");
        icms.pST = d("pst");
        icms.vBCSTRet = d("vbcstret");
        icms.vICMSSTRet = d("vicmsstret");
        icms.pRedBCEfet = d("predbcefet");
        icms.vBCEfet = d("vbcefet");
        icms.pICMSEfet = d("picmsefet");
        icms.vICMSEfet = d("vicmsefet");
        icms.pRedBC = d("predbc");
        icms.vICMSOp = d("vicmsop");
        icms.pDif = d("pdif");
        icms.vICMSDif = d("vicmsdif");
        icms.vCredICMSSN = d("vcredicmss");
        icms.pCredSN = d("pcredsn");
        // Adds only the items whose ICMS group carries its own base and tax. Adding the others
        // would make the header's total differ from the sum of what the items show.
        if (grupoTemIcmsProprio(s("cst"))) {
            somaBc = somaBc + d("vbc");
            somaIcms = somaIcms + d("vicms");
        }
        // The group and its three totals are filled under one condition, so they agree: an item
        // without a destination base writes no group and adds nothing.
        if (partilhaDestino && d("vbcufdest").sign() > 0) {
            somaFcpUfDest = somaFcpUfDest + d("vfcpufdest");
            somaIcmsUfDest = somaIcmsUfDest + d("vicmsufdest");
            somaIcmsUfRemet = somaIcmsUfRemet + d("vicmsufremet");
            TICMSUFDest& u = imp.ICMSUFDest;
            u.vBCUFDest = d("vbcufdest");
            u.pFCPUFDest = d("pfcpufdest");
            u.pICMSUFDest = d("picmsufdest");
            u.pICMSInter = d("picmsinter");
            u.pICMSInterPart = d("picmsinterpart");
            u.vFCPUFDest = d("vfcpufdest");
            u.vICMSUFDest = d("vicmsufdest");
            u.vICMSUFRemet = d("vicmsufremet");
        }
        imp.IPI.CST = leniente<TpcnCstIpi>(StrToCSTIPI, s("i_cst"));
        imp.IPI.vIPI = d("i_vipi");
        imp.IPI.vBC = d("i_vbc");
        imp.IPI.pIPI = d("i_pipi");
        imp.PIS.CST = StrToCSTPis(s("p_cst"));
        imp.PIS.vBC = d("p_vbc");
        imp.PIS.pPIS = d("p_ppis");
        imp.PIS.vPIS = d("p_vpis");
        imp.COFINS.CST = StrToCSTCofins(s("c_cst"));
        imp.COFINS.vBC = d("c_vbc");
        imp.COFINS.pCOFINS = d("c_pcofins");
        imp.COFINS.vCOFINS = d("c_vcofins");
        det.pDevol = d("pdevol");
        det.vIPIDevol = d("vipidevol");
        // The IBS and CBS groups are written only when config.reforma is on; the totals below
        // follow the same switch, so items and totals appear or stay away together.
        if (config.reforma) {
            TIBSCBS& ib = imp.IBSCBS;
            ib.CST = StrToCSTIBSCBS(s("ref_cst"));
            ib.cClassTrib = s("ref_cclasstrib");
            TgIBSCBS& g = ib.gIBSCBS;
            g.vBC = d("ref_vbc");
            g.gIBSUF.pIBSUF = d("ref_pibsuf");
            g.gIBSUF.vIBSUF = d("ref_vibsuf");
            g.gIBSMun.pIBSMun = d("ref_pibsmun");
            g.gIBSMun.vIBSMun = d("ref_vibsmun");
            // The item's IBS is the state part plus the municipal part: 0.10 and 0.05 give 0.15.
            // The stored parts are added as they are, with no rounding.
            g.vIBS = d("ref_vibsuf") + d("ref_vibsmun");
            g.gCBS.pCBS = d("ref_pcbs");
            g.gCBS.vCBS = d("ref_vcbs");
            g.gIBSUF.gRed.pRedAliq = d("ref_ibs_uf_predaliq");
            g.gIBSUF.gRed.pAliqEfet = d("ref_ibs_uf_paliqefet");
            g.gIBSMun.gRed.pRedAliq = d("ref_ibs_mun_predaliq");
            g.gIBSMun.gRed.pAliqEfet = d("ref_ibs_mun_paliqefet");
            g.gCBS.gRed.pRedAliq = d("ref_cbs_predaliq");
            g.gCBS.gRed.pAliqEfet = d("ref_cbs_paliqefet");
        }

        // Brings a percentage to two decimals through its text form and then turns it into a
        // factor: 13.45 becomes 0.1345, so an item of 200.00 adds 26.90 to its sum.
        const auto taxa = [](const Decimal& percentual) { return Decimal::parse(formata(percentual, "#0.00")) / Decimal(100); };
        federal = federal + d("vprod") * taxa(cf.dec(QStringLiteral("imposto_federal")) + cf.dec(QStringLiteral("imposto_importado")));
        estadual = estadual + d("vprod") * taxa(cf.dec(QStringLiteral("imposto_estadual")));
        municipal = municipal + d("vprod") * taxa(cf.dec(QStringLiteral("imposto_municipal")));
        creditoSimples = creditoSimples + d("vcredicmss");
        // Without an order the note is a return, and deferral is detected from the figures: with a
        // base of 100, a rate of 12 and a tax of 12 the effective rate is 12 and nothing is set;
        // with a tax of 8 it is 8, so the deferral note is set. The test on the base also guards
        // the division.
        if (n.vazio(QStringLiteral("num_pedido"))) {
            // Without a base there is no rate to compare: such an item sets no note.
            if (d("vbc").sign() > 0 && d("picms") != (d("vicms") / d("vbc") * Decimal(100)).round(0))
                notaDiferimento = QStringLiteral(" Devolução de mercadoria com diferimento de ICMS. ");
        } else if (d("vicmsdif").sign() > 0) {
            // With an order, the message comes from the ICMS rule of the product's table, loaded
            // before the loop.
            notaDiferimento = internos.primeira(QString::number(p.inteiro(QStringLiteral("tabela_icm"))))
                                  .txt(QStringLiteral("mensagem_diferido"));
        }
    }

    // The own ICMS base and tax and the destination's share come from the sums of the item loop.
    // The other totals are taken from the invoice header as stored, and are not checked against
    // the items here.
    TICMSTot& t = doc.Total.ICMSTot;
    const auto h = [&n](const char* c) { return n.dec(QString::fromLatin1(c)); };
    t.vFCPUFDest = somaFcpUfDest;
    t.vICMSUFDest = somaIcmsUfDest;
    t.vICMSUFRemet = somaIcmsUfRemet;
    t.vBC = somaBc;
    t.vICMS = somaIcms;
    t.vBCST = h("vbcst");
    t.vST = h("vst");
    t.vProd = h("vprod");
    t.vFrete = h("vfrete");
    t.vSeg = h("vseg");
    t.vDesc = h("vdesc");
    t.vIPI = h("vipi");
    t.vPIS = h("vpis");
    t.vCOFINS = h("vcofins");
    t.vOutro = h("voutro");
    t.vNF = h("vnf");
    t.vIPIDevol = h("vipidevol");
    t.vTotTrib = h("vtottrib");
    if (config.reforma) {
        TIBSCBSTot& rt = doc.Total.IBSCBSTot;
        rt.vBCIBSCBS = h("ref_vbcibscbs");
        rt.gIBS.gIBSUFTot.vIBSUF = h("ref_gibsuftot_vibsuf");
        rt.gIBS.gIBSMunTot.vIBSMun = h("ref_gibsmuntot_vibsmun");
        // Total IBS is the sum of the two parts just filled, so those assignments must come first.
        rt.gIBS.vIBS = rt.gIBS.gIBSUFTot.vIBSUF + rt.gIBS.gIBSMunTot.vIBSMun;
        rt.gCBS.vCBS = h("ref_gibsmuntot_vcbs");
        doc.Total.vNFTot = h("ref_gibsmuntot_vcbs") + h("ref_gibsuftot_vibsuf") + h("ref_gibsmuntot_vibsmun") + h("ref_vbcibscbs");
    }

    TTransp& tr = doc.Transp;
    tr.modFrete = modalidadeFrete(n.txt(QStringLiteral("modfrete")));
    // Plate and vehicle state are sent only when the carrier exists, even though they come from
    // the invoice row.
    if (const auto transp = talvez(conn, QStringLiteral("select * from transportadoras where codigo = :codigo"),
                                   um("codigo", n.inteiro(QStringLiteral("id_transportadora"))))) {
        tr.Transporta.xNome = transp->txt(QStringLiteral("razao_social"));
        tr.Transporta.IE = transp->txt(QStringLiteral("inscricao"));
        tr.Transporta.xEnder = transp->txt(QStringLiteral("endereco"));
        tr.Transporta.xMun = transp->txt(QStringLiteral("cidade"));
        tr.Transporta.UF = transp->txt(QStringLiteral("uf"));
        tr.Transporta.CNPJCPF = transp->txt(QStringLiteral("cgc"));
        tr.veicTransp.placa = n.txt(QStringLiteral("placa"));
        tr.veicTransp.UF = n.txt(QStringLiteral("uf_veiculo"));
    }
    // One volume entry is added to every note, also when the invoice has no volume data.
    TVolCollectionItem& vol = tr.Vol.New();
    vol.qVol = n.inteiro(QStringLiteral("qvol"));
    vol.esp = n.txt(QStringLiteral("esp"));
    vol.marca = n.txt(QStringLiteral("marca"));
    vol.nVol = n.txt(QStringLiteral("nvol"));
    vol.pesoL = n.dec(QStringLiteral("pesol"));
    vol.pesoB = n.dec(QStringLiteral("pesob"));

    // Billing data is written only for payment indicator 1. The invoice total is used both as
    // original and as net value, since the discount is set to zero.
    if (n.txt(QStringLiteral("indpag")) == QLatin1String("1")) {
        doc.Cobr.Fat.nFat = n.txt(QStringLiteral("num_pedido"));
        doc.Cobr.Fat.vOrig = h("vnf");
        doc.Cobr.Fat.vDesc = Decimal();
        doc.Cobr.Fat.vLiq = h("vnf");
        doc.Cobr.Dup.Clear();
        int nDup = 0;
        for (const Linha& f : linhas(conn, QStringLiteral("select * from nf_saida_faturas where id_nf_saida = :id order by dvenc, id_nf_saida_fatura"), pid)) {
            TDupCollectionItem& dup = doc.Cobr.Dup.New();
            // Instalments are numbered in order of due date, padded to three digits: 001, 002,
            // 003. The row id settles equal dates, so a reload gives the same numbers.
            dup.nDup = QStringLiteral("%1").arg(++nDup, 3, 10, QLatin1Char('0'));
            // The due date is read as ISO text (2024-05-31) and set to midnight; only the day has
            // meaning.
            dup.dVenc = QDateTime(QDate::fromString(f.txt(QStringLiteral("dvenc")), Qt::ISODate), QTime(0, 0));
            dup.vDup = f.dec(QStringLiteral("vdup"));
        }
    }

    // The left join keeps a payment whose method is no longer registered. Its description is then
    // empty, which leads to code 99, and its amount is still sent.
    const auto modos = linhas(conn, QStringLiteral("select nfm.*, m.descricao from nf_saida_modalidades as nfm left join modalidadepag as m"
                                                   " on m.codigo = nfm.id_modalidade where id_nf_saida = :id_nf_saida"
                                                   " order by nfm.id_nf_saida_modalidade"),
                              um("id_nf_saida", idNfSaida));
    for (const Linha& m : modos) {
        TpagCollectionItem& pag = doc.pag.New();
        pag.vPag = m.dec(QStringLiteral("valor"));
        const FormaPagamento forma = formaPagamentoDaDescricao(m.txt(QStringLiteral("descricao")));
        pag.tPag = leniente<TpcnFormaPagamento>(StrToFormaPagamento, forma.tPag);
        if (forma.naoIntegrado)
            pag.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
        // Must come after the amount was read from the row, as it replaces that amount with zero.
        if (forma.semValor)
            pag.vPag = Decimal();
        // Code 99 says nothing about the kind of payment, so the method's description goes along
        // with it.
        if (forma.tPag == QLatin1String("99"))
            pag.xPag = m.bruto(QStringLiteral("descricao"));
        // A tef_nsu means the payment went through the electronic terminal. This has to follow the
        // naoIntegrado test: a CREDITO payment is first marked as not integrated, and the NSU then
        // turns it into an integrated one with authorisation, acquirer and card brand.
        if (!m.txt(QStringLiteral("tef_nsu")).isEmpty()) {
            pag.tpIntegra = TtpIntegra::tiPagIntegrado;
            pag.cAut = m.txt(QStringLiteral("tef_nsu"));
            pag.CNPJ = fiscal::NumeroCNPJouCPFValido(m.txt(QStringLiteral("tef_cnpj")));
            pag.tBand = leniente<TpcnBandeiraCartao>(StrToBandeiraCartao, m.txt(QStringLiteral("tef_bandeira")));
            // For a PIX payment made this way, the company itself is named as the receiver.
            if (forma.tPag == QLatin1String("17"))
                pag.CNPJReceb = e.txt(QStringLiteral("cnpj"));
        }
    }
    doc.pag.vTroco = h("troco").isZero() ? Decimal() : h("troco");
    const auto referenciadas = linhas(conn, QStringLiteral("select * from nf_saida_referenciadas where id_nf_saida = :id_nf_saida"
                                                           " order by id_nf_saida_referenciada"),
                                      um("id_nf_saida", idNfSaida));
    for (const Linha& rf : referenciadas)
        ide.NFref.New().refNFe = rf.txt(QStringLiteral("chave"));

    // Free text made by the program. An adjustment note gets none of it, and only the text typed
    // in the invoice is then sent.
    QString texto;
    if (finnfe != QLatin1String("AJUSTE")) {
        texto = QStringLiteral("Valor aproximado dos tributos: federais R$ ") + formata(federal, "0.00") + QStringLiteral(" ,estaduais R$ ")
              + formata(estadual, "0.00") + QStringLiteral(" e municipais R$ ") + formata(municipal, "0.00")
              + QStringLiteral(" Fonte: IBPT. ");
        // Printed only when some item passes on ICMS credit. The amount is the sum over the items,
        // while the rate shown is the company's registered one.
        if (creditoSimples.sign() > 0)
            texto += QStringLiteral(" PERMITE APROV DE CRED DE ICMS NO VALOR R$") + formata(creditoSimples, "#,##0.00")
                   + QStringLiteral(" CORRESP. A ALIQ. DE ") + formata(e.dec(QStringLiteral("aliqicms")), "#,##0.00")
                   + QStringLiteral("% NOS TERMOS DO ART 23 DA LC N.123 DE 2006 ");
        if (!notaDiferimento.isEmpty())
            texto += QLatin1Char(' ') + notaDiferimento;
        if (!referenciadas.isEmpty())
            texto += QStringLiteral("NFe emitida em decorrência de emissão de NFCe");
        // The remaining sentences are for NF-e only; an NFC-e ends with the taxes, the credit, the
        // deferral and the reference to other notes.
        if (nfe55) {
            if (e.txt(QStringLiteral("regime_fed")) == QLatin1String("SIMPLES"))
                texto += QStringLiteral(" EMPRESA OPTANTE SIMPLES NACIONAL CFE LEI 123/2006. ");
            if (n.txt(QStringLiteral("tipo_faturamento")) == QLatin1String("CLIENTE")) {
                // An invoice may cover several orders, but only one row is used here for the
                // registration and the salesperson. The query has no order, so which order
                // supplies them is not fixed.
                const Linha v = primeira(conn, QStringLiteral("select c.inscricao, p.codigo_vendedor from nf_saida_pedidos as np"
                                                              " left join nf_saida as n on n.id_nf_saida = np.id_nf_saida"
                                                              " left join pedidos as p on p.num_pedido = np.num_pedido"
                                                              " left join clientes as c on p.codigo_cliente = c.id_cliente"
                                                              " where np.id_nf_saida = :id"),
                                         pid);
                // Reads the registration text of the order's customer, not the indicator sent for
                // the buyer, so the sentence and that indicator can come from different columns.
                if (v.txt(QStringLiteral("inscricao")) == QLatin1String("ISENTO"))
                    texto += QStringLiteral(" MERCADORIA DESTINADA A NAO CONTRIBUINTE DO ICMS. ");
                texto += QStringLiteral(" Vendedor: ")
                       + primeira(conn, QStringLiteral("select * from vendedores where codigo = :codigo_vendedor"),
                                  um("codigo_vendedor", v.inteiro(QStringLiteral("codigo_vendedor"))))
                             .txt(QStringLiteral("nome"))
                       + QLatin1Char(' ');
            }
            if (h("vst").sign() > 0)
                texto += QStringLiteral(" ART 28 LIVRO III, IMPOSTO RETIDO POR SUBST TRIBUT PROTOCOLO 36/04 89/07 99/07. ");
            if (n.inteiro(QStringLiteral("id_mensagem_especial")) > 0)
                texto += primeira(conn, QStringLiteral("select mensagem from msg_nota_fiscal where codigo = :c"),
                                  um("c", n.inteiro(QStringLiteral("id_mensagem_especial"))))
                             .bruto(QStringLiteral("mensagem"));
            // The same split as for the buyer: with an order, all the linked orders are listed;
            // without one, the number of the warranty or return is given.
            if (!n.txt(QStringLiteral("num_pedido")).isEmpty()) {
                texto += QStringLiteral(" REFERENTE AO(s) PEDIDO(s) ");
                for (const Linha& np : linhas(conn, QStringLiteral("select * from nf_saida_pedidos where id_nf_saida = :id order by num_pedido"), pid))
                    texto += QLatin1Char(' ') + np.txt(QStringLiteral("num_pedido"));
            } else {
                texto += QStringLiteral(" REFERENTE A GARANTIA/ DEVOLUÇÃO: ") + n.txt(QStringLiteral("num_pedido_devolucao"));
            }
            if (h("vipidevol").sign() > 0)
                texto += QStringLiteral(" Total de devolução de IPI: ") + formata(h("vipidevol"), "#,##0.00");
        }
    }
    // The text typed by the user comes first and is kept as stored; the generated text follows
    // after a blank.
    doc.InfAdic.infCpl = n.bruto(QStringLiteral("infcpl")) + QLatin1Char(' ') + texto;

    // Numbered last, so a document that could not be filled takes no number.
    ide.nNF = reservaNumeroNf(conn, idNfSaida, nfe55 ? QStringLiteral("NFE") : QStringLiteral("NFCE"));
    // Random, so the access key cannot be guessed from the invoice's id; a reload of a number already
    // sent keeps that send's code, so its key (and the consultation of an earlier send) stays the same.
    ide.cNF = codigoNumericoAleatorio(ide.nNF);
    {
        // Looks for the first send of this invoice under this same number. A send under another
        // number does not count, since its key belongs to another document.
        platform::db::Params k;
        k.add(QStringLiteral("id")).setValue(idNfSaida);
        k.add(QStringLiteral("nnf")).setValue(ide.nNF);
        // Keys that are null or not 44 characters long are passed over, so the fixed position read
        // below exists.
        const QString chave = primeira(conn, QStringLiteral("select chave from nf_saida_envios where id_nf_saida = :id"
                                                            " and nnf = :nnf and length(coalesce(chave, '')) = 44"
                                                            " order by id_nf_saida_envio limit 1"),
                                       k)
                                  .txt(QStringLiteral("chave"));
        bool ok = false;
        // In the 44-digit key the code takes the eight digits after the first 35 (state 2, year
        // and month 4, CNPJ 14, model 2, series 3, number 9, emission type 1); the check digit
        // closes it. Digits 00001234 give 1234.
        const int anterior = chave.mid(35, 8).toInt(&ok);
        // If the digits cannot be read or are zero, the new random code stays.
        if (ok && anterior > 0)
            ide.cNF = anterior;
    }
    // The only write to the caller's record, made after the last step that can return early.
    nfe = doc;
    r.carregada = true;
    r.nNF = ide.nNF;
    r.ufWebServices = e.txt(QStringLiteral("uf"));
    r.nfce = !nfe55;
    if (r.nfce) {
        // Environment and folder are set for NFC-e alone; any configured value other than 0 means
        // the test environment.
        r.homologacao = config.ambienteNfce != 0;
        // The configured path is joined without a separator, so it must end in one: "dfe/" gives
        // "dfe/nfce/".
        r.pastaNfce = config.caminhoDfe + QStringLiteral("nfce") + QLatin1Char('/');
    }
    return r;
}

// Loads the invoice and makes it the single note of the component, ready for the next operation.
// The result is passed on unchanged; the component holds the note only if carregada is true.
CargaNfe carregaNfeNoComponente(platform::db::Connection& conn, int idNfSaida, const ConfiguracaoFaturamento& config,
                                 TZUDaNFe& componente, AvisosFaturamento& avisos)
{
    TNFe doc;
    const CargaNfe r = carrega_nfe_nf_saida(conn, idNfSaida, config, doc, avisos);
    if (!r.encontrada)
        return r;
    // Emptied once the invoice is known to exist, even if its data then proves incomplete, so that
    // an earlier note cannot be sent in its place. When the invoice is not found, the component is
    // left as it was.
    componente.NotasFiscais().Clear();
    if (!r.carregada)
        return r;
    componente.Configuracoes().WebServices().setUF(r.ufWebServices);
    // For an NF-e the component keeps the environment and folders it already had; only an NFC-e
    // replaces them.
    if (r.nfce) {
        componente.Configuracoes().WebServices().Ambiente = r.homologacao ? TZUDaTipoAmbiente::taHomologacao
                                                                          : TZUDaTipoAmbiente::taProducao;
        componente.Configuracoes().Arquivos().setPathSalvar(r.pastaNfce);
        componente.Configuracoes().Arquivos().PathNFe = r.pastaNfce;
    }
    // The options above are set before the note is added and its XML written, so they are in place
    // for the writing. The document must be assigned before GravarXML, which would otherwise work
    // on an empty note.
    NotaFiscal& nota = componente.NotasFiscais().Add();
    nota.NFe = doc;
    nota.GravarXML();
    return r;
}

} // namespace kiv::invoicing
