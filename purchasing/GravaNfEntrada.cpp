/*
 * Saves an incoming invoice with its items, the stock rows' prices and costs, the stock entry and
 * the payable titles, and checks and reads the values typed into it. The rows meant to be saved
 * are first swept of blank ones, then checked by checaGravacao, which may change the header, and
 * then handed to gravaNfEntrada. That function asks its questions before the transaction, so the
 * lambda that writes works from settled answers and can be run again from them. The header and
 * items travel as Registro maps shared with the window, which is why they are copied at the start
 * and put back when the save does not go through. The two tables of typed columns serve both the
 * cell reader and the checks before the save, so one bound holds in both places.
 */
#include "purchasing/GravaNfEntrada.h"

#include "purchasing/CalculosNfEntrada.h"
#include "purchasing/ConfirmaEntradaNf.h"
#include "purchasing/StatusNfEntrada.h"
#include "registers/produtos/MovimentoEstoque.h"

#include "finance/receber/TitulosPagar.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

namespace kiv::purchasing {

using platform::db::Params;

namespace {

// These header columns are written on insert and on update. As status is among them, an update
// stores the window's status over the row's, so the status comparison under the lock has to come
// first. A new invoice adds analise to the list; an update leaves that mark alone.
const QStringList kColunasCabecalho = {
    QStringLiteral("id_fornecedor"), QStringLiteral("numero_nf"), QStringLiteral("serie"), QStringLiteral("mod"),
    QStringLiteral("chave"), QStringLiteral("data_emissao"), QStringLiteral("data_saida"),
    QStringLiteral("hora_saida"), QStringLiteral("natop"), QStringLiteral("tipo_entrada"), QStringLiteral("status"),
    QStringLiteral("transportadora"), QStringLiteral("vbc"), QStringLiteral("vicms"), QStringLiteral("vbcst"),
    QStringLiteral("vst"), QStringLiteral("vprod"), QStringLiteral("vfrete"), QStringLiteral("vseg"),
    QStringLiteral("voutro"), QStringLiteral("vdesc"), QStringLiteral("vipi"), QStringLiteral("vnf"),
    QStringLiteral("qvol"), QStringLiteral("pesol"), QStringLiteral("pesob"), QStringLiteral("difal"),
    QStringLiteral("id_ordem_compra"), QStringLiteral("id_garantia"),
};

// Item columns that reach nf_entrada_itens. The grid's descricao, multiple and retail price are
// not among them: the last two go to produtos and estoque instead. id_nf_entrada is here, so it
// must be set on the item before the row is written.
const QStringList kColunasItem = {
    QStringLiteral("id_nf_entrada"), QStringLiteral("codigo_prod_fornec"), QStringLiteral("descricao_original"),
    QStringLiteral("id_produto"), QStringLiteral("id_marca"), QStringLiteral("cean"), QStringLiteral("ncm"),
    QStringLiteral("cest"), QStringLiteral("cfop"), QStringLiteral("ucom"), QStringLiteral("utrib"),
    QStringLiteral("qcom"), QStringLiteral("vuncom"), QStringLiteral("qtrib"), QStringLiteral("vuntrib"),
    QStringLiteral("vprod"), QStringLiteral("qtde_real"), QStringLiteral("valor_real"),
    QStringLiteral("qtde_conferida"), QStringLiteral("vfrete"), QStringLiteral("vseg"), QStringLiteral("voutro"),
    QStringLiteral("vdesc"), QStringLiteral("orig"), QStringLiteral("cst"), QStringLiteral("vbc"),
    QStringLiteral("picms"), QStringLiteral("vicms"), QStringLiteral("pmvast"), QStringLiteral("vbcst"),
    QStringLiteral("picmsst"), QStringLiteral("vicmsst"), QStringLiteral("i_vipi"), QStringLiteral("p_ppis"),
    QStringLiteral("p_vpis"), QStringLiteral("c_pcofins"), QStringLiteral("c_vcofins"), QStringLiteral("difal"),
};

// Looks the CFOP up in movimentoestoque and gives its whole row, or nothing when the code is not
// registered. It queries on each call, so a caller looping over items pays one query per item.
std::optional<Registro> tipoMovimento(platform::db::Connection& c, const QString& cfop)
{
    const auto r = carrega(c, QStringLiteral("select * from movimentoestoque where codigo = :codigo"),
                           Params{{QStringLiteral("codigo"), cfop.trimmed()}});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

// The message carries accents and is decoded as UTF-8; foco is a plain column name, for which
// Latin-1 is enough.
FalhaChecagem obrigatorio(const char* mensagem, const char* foco)
{
    return {QStringLiteral("Campo Obrigatório"), QString::fromUtf8(mensagem), QString::fromLatin1(foco)};
}

// Creates one payable title per installment of the invoice and returns how many. It opens no
// transaction of its own: an exception here leaves through the caller's transaction and takes the
// rest of the save back.
int criaTitulos(platform::db::Connection& c, const Registro& nf, const ValoresPagar& v)
{
    // All four codes are required and tested before the first title, so an incomplete
    // configuration stops the work with the configured message instead of leaving part of the
    // titles made.
    if (v.localizacao == 0 || v.operacaoCobranca == 0 || v.tipoTitulo == 0 || v.planoContaDespesa.trimmed().isEmpty())
        throw std::runtime_error(kParametrosPagar.toStdString());
    const int id = nf.inteiro(QStringLiteral("id_nf_entrada"));
    const QString numero = nf.texto(QStringLiteral("numero_nf")).trimmed();
    // The order by id fixes which installment gets which number, since the title's suffix comes
    // from the position in this list.
    const auto faturas =
        carrega(c, QStringLiteral("select * from nf_entrada_faturas where id_nf_entrada = :id order by id_nf_entrada_fatura"),
                Params{{QStringLiteral("id"), id}});
    const auto titulo = [&](int i, const Decimal& valor, const QDate& vencimento) {
        finance::receber::TituloPagar t;
        // The title is the invoice number followed by the position padded to three digits: invoice
        // 4711 with i = 2 gives "4711002". From 1000 on the suffix simply grows to four digits.
        t.titulo = numero + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        t.idFornecedor = nf.inteiro(QStringLiteral("id_fornecedor"));
        t.localizacao = v.localizacao;
        t.valor = valor;
        t.emissao = nf.data(QStringLiteral("data_emissao"));
        t.vencimento = vencimento;
        t.operacaoCobranca = v.operacaoCobranca;
        t.tipoTitulo = v.tipoTitulo;
        t.planoContaDespesa = v.planoContaDespesa;
        t.documento = numero;
        t.idNfEntrada = id;
        (void)finance::receber::gera_titulos_pagar(c, t, {});
    };
    // Without installments the invoice becomes a single title for its full total, due on its own
    // issue date.
    if (faturas.isEmpty()) {
        titulo(1, nf.decimal(QStringLiteral("vnf")), nf.data(QStringLiteral("data_emissao")));
        return 1;
    }
    for (int i = 0; i < faturas.size(); ++i)
        titulo(i + 1, faturas[i].decimal(QStringLiteral("vdup")), faturas[i].data(QStringLiteral("dvenc")));
    return int(faturas.size());
}

// The values a user types, with their kind and the caption the window shows them under.
struct Digitado {
    // The name is looked up as the grid or the header spells it. "multiplo" and "preco_venda" are
    // fields of ItemGrade, not columns of its Registro, so checaGravacao fetches those two apart.
    const char* coluna;
    shell::TipoValor tipo;
    // Held as UTF-8 because of the accents, so it has to go through fromUtf8 before it is shown.
    const char* rotulo;
};
// Adding an item column here bounds it when it is typed and again before the save. If its value is
// not kept in the item's Registro, checaGravacao also needs a case for where to fetch it.
constexpr Digitado kItensDigitados[] = {
    {"qcom", shell::TipoValor::QuantidadeContada, "Qtde"},
    {"multiplo", shell::TipoValor::Quantidade, "Múltiplo"},
    {"qtde_real", shell::TipoValor::QuantidadeContada, "Qtde Real"},
    {"qtde_conferida", shell::TipoValor::QuantidadeContada, "Qtde Conferida"},
    {"vuncom", shell::TipoValor::PrecoUnitario, "Preço"},
    {"valor_real", shell::TipoValor::PrecoUnitario, "Preço Real"},
    {"preco_venda", shell::TipoValor::PrecoUnitario, "Preço Venda"},
    {"difal", shell::TipoValor::Valor, "Difal"},
    {"vbcst", shell::TipoValor::Valor, "Base ST"},
    {"p_ppis", shell::TipoValor::DescontoPercentual, "%Pis"},
    {"p_vpis", shell::TipoValor::Valor, "PIS"},
    {"c_pcofins", shell::TipoValor::DescontoPercentual, "%Cofins"},
    {"c_vcofins", shell::TipoValor::Valor, "Cofins"},
};
// None of these names appears in the item table. That matters because the lookup goes by name
// alone and tries the items first: a shared name would get the item's kind and caption.
constexpr Digitado kCabecalhoDigitado[] = {
    {"vfrete", shell::TipoValor::Valor, "Valor Frete"},
    {"vseg", shell::TipoValor::Valor, "Valor Seguro"},
    {"voutro", shell::TipoValor::Valor, "Valor Desp. Aces."},
    {"vdesc", shell::TipoValor::Valor, "Valor Desconto"},
    {"vnf", shell::TipoValor::Valor, "Valor Total da Nota"},
};

// Returns a pointer into the constant tables, so it stays valid for the whole run; null means the
// column is in neither of them.
const Digitado* digitado(const QString& coluna)
{
    for (const auto& d : kItensDigitados)
        if (coluna == QLatin1String(d.coluna))
            return &d;
    for (const auto& d : kCabecalhoDigitado)
        if (coluna == QLatin1String(d.coluna))
            return &d;
    return nullptr;
}

} // namespace

// Gives either a value and an empty message or the reason the text was refused. The column picks
// the kind, and the kind picks the bounds.
ValorDigitado leValorDigitado(const QString& coluna, const QString& texto)
{
    const Digitado* d = digitado(coluna);
    // A column outside the tables is only parsed as a number. The reason is passed on just when no
    // value came out, so a caller may take a non-empty message as a refusal.
    if (!d) {
        const auto l = shell::leNumero(texto, true);
        return {l.valor, l.valor ? QString() : l.motivo};
    }
    // This shortcut holds for the listed columns alone; blank text in any other column has already
    // gone to leNumero above.
    if (texto.trimmed().isEmpty())
        return {Decimal(), {}};   // an empty cell is 0, as the grid shows it
    const auto v = shell::leValor(d->tipo, QString::fromUtf8(d->rotulo), texto);
    return {v.valor, v.mensagem};
}

// Gathers the cost inputs from the item's columns and takes the multiple from the grid row, as it
// is not an item column. vfrete, vseg and voutro are the item's own shares, so the cost is right
// only after the invoice's amounts have been split. A failure comes back in the result, and the
// caller must test ok() before reading the value.
ValorCusto custoItem(const ItemGrade& g, const EmpresaEntrada& empresa)
{
    const Registro& i = g.item;
    const auto d = [&i](const char* c) { return i.decimal(QString::fromLatin1(c)); };
    return custoUnitario(ItemCusto{.qcom = d("qcom"),
                                   .multiplo = g.multiplo,
                                   .valorReal = d("valor_real"),
                                   .vfrete = d("vfrete"),
                                   .vseg = d("vseg"),
                                   .voutro = d("voutro"),
                                   .vdesc = d("vdesc"),
                                   .difal = d("difal"),
                                   .vicms = d("vicms"),
                                   .vprod = d("vprod"),
                                   .vipi = d("i_vipi"),
                                   .vicmsst = d("vicmsst")},
                         empresa.regras);
}

// Must run before the save, because the ids it collects are what gravaNfEntrada deletes. A row
// never stored has no id and just disappears from the list.
void varreItensSemDescricao(QList<ItemGrade>& itens, QList<int>& excluidos)
{
    // Goes from the last row to the first, so removing one does not shift those still to be
    // visited: in A, blank, B the blank at 1 is removed after B and A stays at 0.
    for (qsizetype i = itens.size() - 1; i >= 0; --i) {
        if (!itens[i].item.texto(QStringLiteral("descricao")).trimmed().isEmpty())
            continue;
        // An id already in the list is not added twice, so the sweep can run again over the same
        // list of deletions.
        if (const int id = itens[i].item.inteiro(QStringLiteral("id_nf_entrada_itens")); id > 0 && !excluidos.contains(id))
            excluidos << id;
        itens.removeAt(i);
    }
}

// Stops at the first failure, so the order decides which message the user sees. It writes nothing
// to the database but may clear the supplier in nf, so the caller must save the same nf it passed
// here.
std::optional<FalhaChecagem> checaGravacao(platform::db::Connection& c, Registro& nf, const QList<ItemGrade>& itens)
{
    // The match is exact after trimming: "ajuste" in lower case does not count as an adjustment.
    const bool ajuste = nf.texto(QStringLiteral("natop")).trimmed() == QLatin1String("AJUSTE");
    const bool semFornecedor = nf.inteiro(QStringLiteral("id_fornecedor")) <= 0;
    if (nf.nulo(QStringLiteral("data_saida")) || !nf.data(QStringLiteral("data_saida")).isValid())
        return obrigatorio("Campo data de entrada é obrigatório", "data_saida");
    // Only an adjustment may go on without a supplier, and the movement types of its items can
    // still ask for one below.
    if (semFornecedor && !ajuste)
        return obrigatorio("Campo forncedor é obrigatório", "id_fornecedor");
    // An adjustment is stored without a supplier, so one left in the field is cleared here, before
    // the header is written.
    if (!semFornecedor && ajuste)
        nf.set(QStringLiteral("id_fornecedor"), QVariant());
    if (nf.texto(QStringLiteral("numero_nf")).trimmed().isEmpty())
        return obrigatorio("Campo numero da nota é obrigatório", "numero_nf");
    if (nf.nulo(QStringLiteral("data_emissao")) || !nf.data(QStringLiteral("data_emissao")).isValid())
        return obrigatorio("Data é obriatória", "data_emissao");
    // Reads the supplier from nf again instead of using semFornecedor, since the adjustment rule
    // may just have cleared it. Any item whose movement type has informaforn = SIM then makes it
    // required.
    if (nf.inteiro(QStringLiteral("id_fornecedor")) <= 0)
        for (const auto& g : itens)
            if (const auto tipo = tipoMovimento(c, g.item.texto(QStringLiteral("cfop")));
                tipo && tipo->texto(QStringLiteral("informaforn")).trimmed() == QLatin1String("SIM"))
                return obrigatorio("Campo forncedor é obrigatório", "id_fornecedor");
    if (nf.nulo(QStringLiteral("vfrete")))
        return obrigatorio("Frete é obriatório", "vfrete");
    if (nf.nulo(QStringLiteral("vnf")))
        return obrigatorio("Valor total é obriatório", "vnf");
    if (itens.isEmpty())
        return FalhaChecagem{QStringLiteral("Atenção"), QStringLiteral("Tem que ter no mínimo um item para se dar entrada"), {}};
    for (const auto& g : itens) {
        const QString cfop = g.item.texto(QStringLiteral("cfop")).trimmed();
        // The blank test comes first so that at(0) has a character to read. Codes beginning with 5
        // to 9 are refused: 5102 stops here, while 1102 goes on to the lookup.
        if (cfop.isEmpty() || QStringLiteral("56789").contains(cfop.at(0)))
            return FalhaChecagem{QStringLiteral("Atenção"), QStringLiteral("CFOP Inválido"), {}};
        if (!tipoMovimento(c, cfop))
            return FalhaChecagem{QStringLiteral("Atenção"), QStringLiteral("CFOP ñão cadastrado no KIV: ") + cfop, {}};
    }
    // What was typed, bounded before anything is written (a counted −50 would take the stock below zero).
    for (const auto& d : kCabecalhoDigitado)
        if (const auto m = shell::checaValor(d.tipo, QString::fromUtf8(d.rotulo), nf.decimal(QString::fromLatin1(d.coluna))))
            return FalhaChecagem{QStringLiteral("Atenção"), *m, QString::fromLatin1(d.coluna)};
    // The multiple and the retail price come from the grid row, the others from the item's
    // columns. The message joins the caption and the supplier's code, as in "Preço do item A10",
    // because a failure here gives no field to focus.
    for (const auto& g : itens) {
        const QString codigo = g.item.texto(QStringLiteral("codigo_prod_fornec")).trimmed();
        for (const auto& d : kItensDigitados) {
            const QString coluna = QString::fromLatin1(d.coluna);
            const Decimal v = coluna == QLatin1String("multiplo")      ? g.multiplo
                              : coluna == QLatin1String("preco_venda") ? g.precoVenda
                                                                       : g.item.decimal(coluna);
            // The real price is the grid's own division (ten places kept): its places are not what was typed.
            const Decimal lido = coluna == QLatin1String("valor_real") ? v.round(4) : v;
            const QString campo = QStringLiteral("%1 do item %2").arg(QString::fromUtf8(d.rotulo), codigo);
            if (const auto m = shell::checaValor(d.tipo, campo, lido))
                return FalhaChecagem{QStringLiteral("Atenção"), *m, {}};
        }
    }
    return std::nullopt;
}

// Runs in three stages: questions, one transaction, then notices. nf and itens are changed in
// place, so on success the window holds the new ids and status; on refusal or error it gets back
// what it passed in, including links made while answering.
ResultadoGravacao gravaNfEntrada(platform::db::Connection& c, const EmpresaEntrada& empresa, Registro& nf,
                                 QList<ItemGrade>& itens, const QList<int>& itensExcluidos, const UsuarioNf& usuario,
                                 const DialogosGravacao& dialogos)
{
    // Taken before the first question, because naoVinculado may change an item.
    const Registro nfAntes = nf;
    const QList<ItemGrade> itensAntes = itens;
    const auto volta = [&] {
        // Nothing was written: the window goes on editing what it had.
        nf = nfAntes;
        itens = itensAntes;
    };
    // The status as the window read it. It decides whether the stock entry is offered and is
    // compared with the locked row later.
    const int idLido = nf.inteiro(QStringLiteral("id_nf_entrada"));
    const QString statusLido = nf.texto(QStringLiteral("status")).trimmed();

    // Every question first, with nothing written and nothing locked: a sale of these products at
    // another workstation does not wait for the buyer's answer.
    bool ofereceEstoque = true;
    // The item is passed by reference, so registering the product can link it on the spot. Answer
    // "2" rules the stock entry out for the whole invoice, yet the remaining unlinked items are
    // still asked about.
    for (auto& g : itens)
        if (g.item.inteiro(QStringLiteral("id_produto")) <= 0) {
            const QString resposta = dialogos.naoVinculado(
                QStringLiteral("Produto ") + g.item.texto(QStringLiteral("codigo_prod_fornec")).trimmed()
                    + QStringLiteral(" não vinculado no KIV, deseja cadastrar o produto?"),
                g);
            if (resposta == QLatin1String("2"))
                ofereceEstoque = false;
        }
    // The tests run from left to right, so the user is asked about the stock entry only when no
    // answer ruled it out and the status permits it.
    const bool darEntrada = ofereceEstoque && permite(AcaoNf::EntradaEstoque, statusLido, empresa.confere()).permitido
                            && dialogos.confirma(QStringLiteral("Deseja dar entrada dessa nota no estoque."));
    // An entry was confirmed while an item still has no product, for instance after answer "1".
    // The whole save is given up, not just the entry, and the empty result tells the caller that
    // nothing was stored.
    if (darEntrada)
        for (const auto& g : itens)
            if (g.item.inteiro(QStringLiteral("id_produto")) <= 0) {
                dialogos.alerta(QStringLiteral("Atenção"), QStringLiteral("Vincule todos os itens antes de dar entrada na nota"));
                volta();
                return {};
            }
    // The payables dialog is asked when the invoice has no titles yet; the transaction looks again.
    const bool tinhaTitulos =
        idLido > 0
        && !carrega(c, QStringLiteral("select 1 from contas_pagar where id_nf_entrada = :codigo limit 1"),
                    Params{{QStringLiteral("codigo"), idLido}})
                .isEmpty();
    // Empty means no titles are made, whether because they already exist, the company does not
    // want them or the user cancelled. Only the cancelled dialog is remembered apart, for the log.
    std::optional<ValoresPagar> codigos;
    bool recusouTitulos = false;
    // "NAO" asks nothing and makes nothing, "PERGUNTA" opens the dialog, and any other setting
    // uses the company's codes without asking. Those codes are not tested here; criaTitulos
    // refuses incomplete ones inside the transaction.
    if (!tinhaTitulos && empresa.atualizaCpEntrada != QLatin1String("NAO")) {
        if (empresa.atualizaCpEntrada == QLatin1String("PERGUNTA")) {
            codigos = dialogos.dialogoPagar();
            recusouTitulos = !codigos;
        } else {
            codigos = ValoresPagar{empresa.cpLocalizacao, empresa.cpOperacaoCobranca, empresa.cpTipoTitulo,
                                   empresa.planoContaDespesa};
        }
    }
    // A second pair of copies, taken after the answers: an attempt restarts from these, while
    // volta goes back to the state before the questions.
    const QList<ItemGrade> itensRespondidos = itens;
    const Registro nfRespondida = nf;

    // Lives outside the lambda so that the catch below can tell whether the save or the payables
    // failed.
    QString etapa;
    ResultadoGravacao resultado;
    try {
        resultado = shell::gravaEmTransacao(c, [&] {
            // Run again from the answers when the server asks for a second attempt.
            nf = nfRespondida;
            itens = itensRespondidos;
            etapa = QStringLiteral("Ocorrreu um erro ao salvar a nota ");
            ResultadoGravacao r;
            // Starts again from idLido on each attempt. A new invoice whose first attempt was
            // rolled back is therefore inserted anew, not updated under an id that no longer
            // exists.
            int id = idLido;
            if (id > 0) {
                // Decided from the row under its lock, never from the window's copy: an invoice posted
                // or released at another workstation since the window read it is not posted again.
                const auto linha = shell::travaDocumento(c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), id);
                // The window may have marked a counted invoice divergent itself; any other difference
                // is another workstation's.
                const QString noBanco = linha.value(QStringLiteral("status")).trimmed();
                // The update below writes the window's status, so without this test an older copy
                // could turn a posted invoice back. The exception lets a window holding the
                // divergent status save over a row from which that step is permitted.
                if (noBanco != statusLido
                    && !(statusLido == kDivergente && permite(AcaoNf::Divergencia, noBanco, empresa.confere()).permitido))
                    throw shell::RegistroAlterado();
                shell::confereVersao(linha, nf.texto(shell::kColunaVersao));
                atualiza(c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), id, nf, kColunasCabecalho);
            } else {
                // a new (typed) invoice also starts its cost-analysis mark
                id = insere(c, QStringLiteral("nf_entrada"), QStringLiteral("id_nf_entrada"), nf,
                            kColunasCabecalho + QStringList{QStringLiteral("analise")});
                // criaTitulos takes the id from nf, so it has to be there before the titles are
                // made.
                nf.set(QStringLiteral("id_nf_entrada"), id);
            }
            // The invoice id in the condition keeps a stray item id from deleting a row of another
            // invoice.
            for (int excluido : itensExcluidos)
                c.execSql(QStringLiteral("delete from nf_entrada_itens where id_nf_entrada_itens = :id and id_nf_entrada = :nf"),
                          Params{{QStringLiteral("id"), excluido}, {QStringLiteral("nf"), id}});

            // Filled in the order of itens, because the shares are read back by the same index.
            QList<ValorItem> valores;
            for (auto& g : itens) {
                // The multiple is stored as a whole number of at least 1: 12.9 becomes 12, and 0.5
                // or 0 becomes 1. An unlinked item has no product to update but still takes part
                // in the split.
                const int produto = g.item.inteiro(QStringLiteral("id_produto"));
                if (produto > 0)
                    c.execSql(QStringLiteral("update produtos set multiplo_entrada = :multiplo, ncm = :ncm where id_produto = :id"),
                              Params{{QStringLiteral("multiplo"),
                                      int(std::max<std::int64_t>(1, g.multiplo.truncToInt64()))},
                                     {QStringLiteral("ncm"), g.item.texto(QStringLiteral("ncm"))},
                                     {QStringLiteral("id"), produto}});
                valores << ValorItem{g.item.decimal(QStringLiteral("valor_real")),
                                     g.item.decimal(QStringLiteral("qtde_conferida"))};
                g.item.set(QStringLiteral("id_nf_entrada"), id);
            }

            // The split weighs items by real price and counted quantity. It has to come before the
            // items are written and before custoItem reads their shares. When the freight split
            // gives no result, the three shares of each item stay as they were.
            if (const auto fretes = rateioPorValor(nf.decimal(QStringLiteral("vfrete")), valores)) {
                const auto seguros = rateioPorValor(nf.decimal(QStringLiteral("vseg")), valores);
                const auto outros = rateioPorValor(nf.decimal(QStringLiteral("voutro")), valores);
                for (int i = 0; i < itens.size(); ++i) {
                    itens[i].item.set(QStringLiteral("vfrete"), (*fretes)[i]);
                    itens[i].item.set(QStringLiteral("vseg"), (*seguros)[i]);
                    itens[i].item.set(QStringLiteral("voutro"), (*outros)[i]);
                }
            }

            for (auto& g : itens) {
                // A new row's id goes back into the grid, so the next save updates it instead of
                // inserting it twice.
                const int idItem = g.item.inteiro(QStringLiteral("id_nf_entrada_itens"));
                if (idItem > 0)
                    atualiza(c, QStringLiteral("nf_entrada_itens"), QStringLiteral("id_nf_entrada_itens"), idItem, g.item,
                             kColunasItem);
                else
                    g.item.set(QStringLiteral("id_nf_entrada_itens"),
                               insere(c, QStringLiteral("nf_entrada_itens"), QStringLiteral("id_nf_entrada_itens"), g.item,
                                      kColunasItem));
            }

            // The stock rows in the one order every road takes them, before the first is changed.
            QList<registers::produtos::ChaveEstoque> chaves;
            for (const auto& g : itens)
                chaves.append({g.item.inteiro(QStringLiteral("id_produto")), g.item.inteiro(QStringLiteral("id_marca"))});
            registers::produtos::travaEstoques(c, chaves);
            for (const auto& g : itens) {
                const Params chave{{QStringLiteral("codigo"), g.item.inteiro(QStringLiteral("id_produto"))},
                                   {QStringLiteral("marca"), g.item.inteiro(QStringLiteral("id_marca"))}};
                // Only pairs of product and brand with a stock row go on; nothing is created here
                // for the others.
                if (carrega(c, QStringLiteral("select 1 from estoque where codigo = :codigo and codigo_marca = :marca"), chave)
                        .isEmpty())
                    continue;
                // Cleared for each stock row found, even when the company's setting skips the
                // price and cost below.
                c.execSql(QStringLiteral("update estoque set atualizado_site = null where codigo = :codigo and codigo_marca = :marca"),
                          chave);
                // With completa() this loop leaves the price and the cost as they are.
                if (empresa.completa())
                    continue;
                // A retail price of zero means none was given, so the current one is kept instead
                // of being wiped.
                if (g.precoVenda > Decimal()) {
                    Params p = chave;
                    p.add(QStringLiteral("preco")).setValue(QVariant::fromValue(g.precoVenda));
                    c.execSql(QStringLiteral("update estoque set preco_varejo = :preco, atualizadov = current_date"
                                             " where codigo = :codigo and codigo_marca = :marca"),
                              p);
                }
                // A cost that cannot be worked out throws, which undoes the whole save, including
                // the items already written.
                const auto custo = custoItem(g, empresa);
                if (!custo.ok())
                    throw std::runtime_error(custo.erro.toStdString());
                Params p = chave;
                // Rounded only on its way to the stock row: 12.3456 is stored as 12.35, while
                // custoItem itself returns the unrounded figure.
                p.add(QStringLiteral("custo")).setValue(QVariant::fromValue(custo.valor->round(2)));
                c.execSql(QStringLiteral("update estoque set preco_custo = :custo, atualizadoc = current_date"
                                         " where codigo = :codigo and codigo_marca = :marca"),
                          p);
            }

            // Inactive stock rows are switched back on before the posting.
            if (darEntrada) {
                for (const auto& g : itens)
                    c.execSql(QStringLiteral("update estoque set ativo = 'SIM' where codigo = :codigo"
                                             " and codigo_marca = :marca and ativo = 'NAO'"),
                              Params{{QStringLiteral("codigo"), g.item.inteiro(QStringLiteral("id_produto"))},
                                     {QStringLiteral("marca"), g.item.inteiro(QStringLiteral("id_marca"))}});
                // Receives only the invoice's id, so the header and items must already be written
                // in this transaction.
                confirma_entrada_nf(c, id, usuario.id);
                // The header was written earlier with its former status, so the released one needs
                // its own update, and nf is set to match for the window.
                c.execSql(QStringLiteral("update nf_entrada set status = :status where id_nf_entrada = :id"),
                          Params{{QStringLiteral("status"), kLiberada}, {QStringLiteral("id"), id}});
                nf.set(QStringLiteral("status"), kLiberada);
                r.postada = true;
            }

            // The titles join the same transaction: a failure takes the stock entry back with them.
            etapa = QStringLiteral("Ocorrreu um erro ao gerar o contas a pagar ");
            // Asked again because another workstation may have made the titles while the user was
            // answering; in that case the chosen codes go unused.
            const bool temTitulos =
                !carrega(c, QStringLiteral("select 1 from contas_pagar where id_nf_entrada = :codigo limit 1"),
                         Params{{QStringLiteral("codigo"), id}})
                     .isEmpty();
            if (!temTitulos && codigos)
                r.titulos = criaTitulos(c, nf, *codigos);
            // Set inside the transaction, but the caller sees it only if the commit succeeds,
            // since an exception keeps r from being returned.
            r.gravada = true;
            r.idNfEntrada = id;
            return r;
        });
    } catch (const shell::RegistroAlterado& e) {
        dialogos.alerta(QStringLiteral("Atenção"), e.mensagem());
        volta();
        ResultadoGravacao recusa;
        // Tells the caller to read the invoice again; saving the same copy once more would meet
        // the same refusal.
        recusa.recarregar = true;
        return recusa;
    } catch (const std::exception& e) {
        dialogos.alerta(QStringLiteral("Alerta"), etapa + shell::mensagemErro(e));
        volta();
        return {};
    }
    // Kept without its stock entry because an item has no product: which ones, so the entry is not thought made.
    if (resultado.gravada && !resultado.postada) {
        // Reached when the entry was ruled out, declined or not permitted; a confirmed entry with
        // an unlinked item has already ended the save above.
        QStringList fora;
        for (const auto& g : itens)
            if (g.item.inteiro(QStringLiteral("id_produto")) <= 0)
                fora << g.item.texto(QStringLiteral("codigo_prod_fornec")).trimmed();
        if (fora.size() == 1)
            dialogos.alerta(QStringLiteral("Atenção"),
                            QStringLiteral("Nota gravada sem entrada no estoque: o item %1 não está vinculado a um produto do KIV."
                                           " Vincule-o e grave a nota de novo para dar a entrada.")
                                .arg(fora.first()));
        else if (fora.size() > 1)
            dialogos.alerta(QStringLiteral("Atenção"),
                            QStringLiteral("Nota gravada sem entrada no estoque: os itens %1 não estão vinculados a produtos do KIV."
                                           " Vincule-os e grave a nota de novo para dar a entrada.")
                                .arg(fora.join(QStringLiteral(", "))));
    }
    // Logged only after the invoice is stored, as both catches return before this point. A failed
    // save leaves no record of the user's choice.
    if (recusouTitulos)
        dialogos.log(LogNf{QStringLiteral("NF_ENTRADA"),
                           QStringLiteral("NOTA DE ENTRADA ") + nf.texto(QStringLiteral("numero_nf")).trimmed()
                               + QStringLiteral("NÃO GEROU MOVIMENTO NO CONTAS A PAGAR POR ESCOLHA DO USUÁRIO"),
                           QStringLiteral("FATURAS DA NOTA"), QStringLiteral("ALERTA")});
    return resultado;
}

// Clears product and brand together, as the pair is what identifies a stock row. It changes the
// stored row only: an ItemGrade still holding the link would write it back on the next save unless
// the caller clears it too.
void desligaItemNfEntrada(platform::db::Connection& conexao, int idNfEntradaItens)
{
    conexao.execSql(QStringLiteral("update nf_entrada_itens set id_produto = null, id_marca = null"
                                   " where id_nf_entrada_itens = :id"),
                    Params{{QStringLiteral("id"), idNfEntradaItens}});
}

} // namespace kiv::purchasing
