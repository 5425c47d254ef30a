/*
 * Runs an operator's sale from the typed code to the saved order. Keys arrive through tecla; items
 * go into m_itens, payments into m_linhas, and guarda writes both to the database so that
 * retomaVendaAberta can bring them back. Closing runs through abreFechamento, adicionaLinha and
 * confirma, which charges the lines, asks for vouchers and cheques and calls grava. grava writes
 * order, cash entry, receivables and stock in one transaction; invoice and receipts follow the
 * commit. m_marca identifies the sale across stations and repeated saves, and m_guardada tells
 * whether a kept row exists whose ownership must be checked.
 */
#include "sales/pdv/VendaPdv.h"

#include "sales/caixa/GravadorCaixa.h"

#include "finance/liquidacao/ValesFinanceiro.h"
#include "registers/clientes/CreditoCompra.h"
#include "shell/Gravacao.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/DiarioPagamentos.h"
#include "sales/caixa/GravacaoVenda.h"
#include "sales/caixa/Vales.h"
#include "sales/pdv/LeituraCodigo.h"
#include "shell/Valores.h"
#include "shell/uPermissoes.h"
#include "platform/text/Digits.h"

#include <QJsonArray>
#include <QSysInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <stdexcept>

namespace kiv::sales::pdv {

using namespace caixa::detalhe;

namespace {

// A value shown with two places the way the screens format it (an exact half away from zero).
Decimal duasCasas(const Decimal& v) { return Decimal::parse(v.toFixed(2)); }

const Decimal kCem(100);

// The kept sale went to another station: its save stops here.
class VendaPerdida : public Recusa {
public:
    // The reason becomes the text of Recusa, and the whole PerdaVenda is kept because perdeVenda
    // also needs its NSUs. Reading perda.motivo before the move is in order, as the base class is
    // built before m_perda.
    explicit VendaPerdida(PerdaVenda perda) : Recusa(perda.motivo), m_perda(std::move(perda)) {}
    [[nodiscard]] const PerdaVenda& perda() const { return m_perda; }

private:
    PerdaVenda m_perda;
};

// The NSUs of the approved lines of a kept sale's or a saved sale's JSON.
QStringList nsusAprovados(const QJsonArray& linhas)
{
    QStringList nsus;
    for (const auto& e : linhas) {
        const QJsonObject l = e.toObject();
        // Only SIM marks a charge that stands. NAO is a refused one, and an empty ok_tef a line
        // not charged or already undone.
        if (l.value(QStringLiteral("ok_tef")).toString() == QLatin1String("SIM"))
            nsus << l.value(QStringLiteral("nsu")).toString();
    }
    return nsus;
}

} // namespace

// Strikes off this station's entries that already have an invoice, directly or through
// nf_saida_pedidos, and returns the rest, oldest first. The delete has to come before the select,
// or a sale whose invoice was made before the stop would be offered a second one.
QList<NfcePendente> nfcePendentes(Connection& conn, const QString& estacao)
{
    // A sale whose invoice row was made before the stop is the invoice windows' from there.
    executa(conn, QStringLiteral("delete from pdv_nfce_pendentes p where estacao = :e and (exists (select 1 from nf_saida n"
                                 " where n.num_pedido = p.num_pedido) or exists (select 1 from nf_saida_pedidos l"
                                 " where l.num_pedido = p.num_pedido))"),
            {{QStringLiteral("e"), estacao}});
    QList<NfcePendente> lista;
    for (const auto& l : caixa::detalhe::linhas(conn, QStringLiteral("select num_pedido, documento from pdv_nfce_pendentes"
                                                                     " where estacao = :e order by gravado, num_pedido"),
                                                {{QStringLiteral("e"), estacao}}))
        lista.append({rowInt(l, QStringLiteral("num_pedido")), rowText(l, "documento")});
    return lista;
}

// Makes the invoice of a listed sale and takes the sale off the list once an id comes back. With
// id 0 the row stays, so that ofereceNfcePendentes can offer it again at a later start.
int geraNfcePendente(Connection& conn, NotaPdv& nota, const NfcePendente& pendente)
{
    const int id = nota.geraNfSaidaPedido(pendente.numPedido, pendente.documento);
    if (id != 0)
        executa(conn, QStringLiteral("delete from pdv_nfce_pendentes where num_pedido = :p"),
                {{QStringLiteral("p"), pendente.numPedido}});
    return id;
}

// Works through a list read up front, so geraNfcePendente can delete rows during the loop.
// Answering no leaves the sale listed and goes on to the next one.
void ofereceNfcePendentes(Connection& conn, NotaPdv& nota, const QString& estacao,
                          const std::function<bool(const QString& pergunta)>& confirma,
                          const std::function<void(const QString& texto)>& alerta)
{
    for (const NfcePendente& p : nfcePendentes(conn, estacao)) {
        if (!confirma(QStringLiteral("A venda do pedido %1 foi gravada no PDV sem a NFC-e (o sistema foi fechado antes de"
                                     " emiti-la). Deseja emitir a NFC-e agora?").arg(p.numPedido)))
            continue;
        const int id = geraNfcePendente(conn, nota, p);
        if (id == 0) {
            alerta(QStringLiteral("Não foi possível gerar a NFC-e do pedido %1; ela será oferecida de novo na próxima abertura.")
                       .arg(p.numPedido));
            continue;
        }
        // By now the invoice row exists and the sale has left the list, so an error in sending is
        // reported and the loop goes on.
        try {
            nota.transmiteNfce(id);
        } catch (const std::exception& e) {
            alerta(QStringLiteral("NFC-e do pedido %1 gerada, mas não transmitida: %2").arg(p.numPedido).arg(mensagemDe(e)));
        }
    }
}

// Rounds an exact half to the even digit: 2.345 gives 2.34 and 2.355 gives 2.36. duasCasas would
// give 2.35 for the first, so swapping one for the other can move a total by a cent.
Decimal arredonda(const Decimal& v, int casas) { return v.round(casas, platform::RoundingMode::HalfEven); }

// A register dated today does not raise the question. For one opened yesterday at 10:00 and
// checked at 09:00 the comparison is 36000 <= 32400 + 3600, which is true: 23 hours have passed.
// At 08:59 the right side is 35940 and the answer is false.
bool abertoHa23Horas(const QDate& dataCaixa, const QTime& abertura, const QDate& hoje, const QTime& agora)
{
    if (dataCaixa == hoje)
        return false;
    // Seconds of the day, not clock arithmetic: 23:30 + 60 minutes must not wrap to 00:30.
    return abertura.msecsSinceStartOfDay() / 1000 <= agora.msecsSinceStartOfDay() / 1000 + 3600;
}

// The configured name, or the host name when it is blank, cut to 60 characters. Ownership of a
// kept sale is decided by comparing this text, so stations need different names, and after a
// rename a station no longer recognises its own kept sale until it takes it up again.
QString nomeEstacao(const QString& configurada)
{
    return (configurada.trimmed().isEmpty() ? QSysInfo::machineHostName() : configurada.trimmed()).left(60);
}

// The station name is read from m_s and not from the parameter, which has been moved from by then;
// this needs m_s to be declared before m_estacao.
VendaPdv::VendaPdv(ServicosPdv servicos) : m_s(std::move(servicos)), m_estacao(nomeEstacao(m_s.estacao)) {}

// One column of the company row as trimmed text, empty when it is null. The column name goes into
// the statement itself because an identifier cannot be a bound parameter, so pass literals from
// the code and no typed text.
QString VendaPdv::empresa(const char* coluna)
{
    const auto v = m_s.conn->selectValue(QStringLiteral("select %1 from empresa limit 1").arg(QString::fromLatin1(coluna)));
    return v.isNull() ? QString() : v.toString().trimmed();
}

void VendaPdv::digita(const QString& texto)
{
    // Appends, so a code may arrive in several pieces. It stays in m_codigo until tecla or the end
    // of the sale clears it.
    m_codigo += platform::digitsOf(texto);
}

// Reads the register from the database at each call, so one closed meanwhile is noticed at the
// next key. It must have succeeded before pergunta23, which uses m_caixa without testing it.
bool VendaPdv::exigeCaixa(const QString& texto)
{
    m_caixa = caixa::caixaAberto(*m_s.conn, m_s.idUsuario);
    if (!m_caixa) {
        m_s.alerta(texto);
        return false;
    }
    return true;
}

// Uses the database server's date and time, so the clock of the station has no part in the answer.
// True means the sale may go on, because the register is recent or because the operator agreed.
bool VendaPdv::pergunta23()
{
    const auto agora = caixa::detalhe::linhas(*m_s.conn, QStringLiteral("select current_date as d, localtime(0) as h")).first();
    if (!abertoHa23Horas(m_caixa->data, m_caixa->horaAbertura, data(agora.value(QStringLiteral("d"))),
                         hora(agora.value(QStringLiteral("h")))))
        return true;
    return m_s.confirma(QStringLiteral("Caixa atual aberto a mais de 23 horas, deseja continuar com o mesmo caixa?"));
}

// For deleting, discounting and cancelling, the state of the sale or register is checked first and
// liberacao second, so no permission is asked for when there is nothing to act on.
void VendaPdv::tecla(Tecla t)
{
    switch (t) {
    case Tecla::CtrlF11:
        // Switches between closing with an NFC-e and closing with the plain receipt. Only the
        // exact text NAO in vende_sem_nota blocks the switch; an empty column allows it.
        if (empresa("vende_sem_nota") != QLatin1String("NAO"))
            m_conectado = !m_conectado;
        return;
    case Tecla::Enter:
    case Tecla::F3: {
        // The code goes whatever the look-up met (the server away included): the next scan starts afresh. A register
        // refused (closed, or "Não" to the 23-hour question) keeps what was typed.
        struct Limpa {
            VendaPdv& v;
            bool mantem = false;
            ~Limpa()
            {
                if (mantem)
                    return;
                v.m_codigo.clear();
                v.m_qtde = 1;
            }
        } limpa {*this};
        // exigeCaixa must stand on the left, since it loads the m_caixa that pergunta23 reads. The
        // 23-hour question comes only while the sale has no items, so it does not interrupt a sale
        // that is under way.
        if (!exigeCaixa(QStringLiteral("Caixa não está aberto")) || (m_itens.isEmpty() && !pergunta23())) {
            limpa.mantem = true;
            return;
        }
        if (t == Tecla::Enter) {
            resolveCodigo();
        } else {
            // The search window replaces the typed code, which the guard above clears all the
            // same. A quantity set with F5 still applies, because adicionaProduto reads m_qtde
            // before the guard puts it back to 1.
            const auto p = m_s.pesquisaProduto ? m_s.pesquisaProduto() : std::nullopt;
            if (p)
                adicionaProduto(false, p->first, p->second, Decimal());
            else
                m_s.alerta(QStringLiteral("Produto não encontrado"));
        }
        return;
    }
    case Tecla::F4:
        if (m_itens.isEmpty()) {
            m_s.alerta(QStringLiteral("Nenhum produto para ser excluido."));
            return;
        }
        if (m_s.liberacao(QStringLiteral("P0100"), QStringLiteral("master")))
            excluiItem();
        return;
    case Tecla::F5: {
        if (!exigeCaixa(QStringLiteral("O caixa não está aberto")))
            return;
        const auto txt = m_s.texto(QStringLiteral("Pesquisa"), QStringLiteral("Digite a quantidade para o produto"), QString());
        // Set before the answer is examined, so a cancelled window, an empty text or a rejected
        // number also drops a quantity typed earlier instead of leaving it for the next item.
        m_qtde = Decimal(1);
        if (!txt || txt->trimmed().isEmpty())
            return;
        // Not a number: the next quantity stays 1, as before; a number out of bounds is said.
        if (!shell::leNumero(*txt, true).ok())
            return;
        // Only numbers get this far. leValor now applies the limits of a quantity, and its message
        // gives the reason for a refusal.
        const auto q = shell::leValor(shell::TipoValor::Quantidade, QStringLiteral("Quantidade"), *txt);
        if (!q.ok()) {
            m_s.alerta(q.mensagem);
            return;
        }
        m_qtde = *q.valor;
        return;
    }
    case Tecla::F6:
        if (m_itens.isEmpty()) {
            m_s.alerta(QStringLiteral("Nenhum produto para dar desconto."));
            return;
        }
        if (m_s.liberacao(QStringLiteral("P0100"), QStringLiteral("master")))
            aplicaDesconto();
        return;
    case Tecla::F8:
        // Stops at the first no, from left to right. The result of cancelaVenda is dropped because
        // it shows its own message when a charge cannot be undone.
        if (exigeCaixa(QStringLiteral("O caixa não está aberto")) && m_s.liberacao(QStringLiteral("P0100"), QStringLiteral("master"))
            && m_s.confirma(QStringLiteral("Deseja realmente cancelar?")))
            (void)cancelaVenda();
        return;
    case Tecla::F10:
        if (exigeCaixa(QStringLiteral("O caixa não está aberto")))
            leBalanca();
        // leBalanca leaves the weight in m_qtde; without this reset the next scanned item would be
        // sold with that weight as its quantity.
        m_qtde = 1;
        return;
    case Tecla::F11:
        if (m_itens.isEmpty()) {
            m_s.alerta(QStringLiteral("Nenhuma venda iniciada"));
            return;
        }
        abreFechamento();
        return;
    }
}

// Looks for m_codigo among the barcodes, by the key from leCodigo, and then among the products'
// own codes. The seven digits 7891000 are compared as 000000000007891000. A scale label skips the
// second search, because its digits carry a price as well as a product.
void VendaPdv::resolveCodigo()
{
    if (m_codigo.isEmpty())
        return;
    const auto l = leCodigo(m_codigo);
    // Not a barcode, or none of that number: the product's own code as the register shows it, typed in.
    const auto peloCodigo = [this] {
        // Blanks at the ends and upper or lower case do not count. A product with several active
        // brands resolves to the lowest codigo_marca; the fixed order makes the same code give the
        // same item each time.
        const auto p = umaLinha(*m_s.conn,
                                QStringLiteral("select p.id_produto, e.codigo_marca from produtos p"
                                               " join estoque e on e.codigo = p.id_produto"
                                               " where upper(trim(p.codigo_produto)) = upper(trim(:c)) and e.ativo = 'SIM'"
                                               " order by p.id_produto, e.codigo_marca limit 1"),
                                {{QStringLiteral("c"), m_codigo}});
        if (p.isEmpty())
            return false;
        adicionaProduto(false, rowInt(p, QStringLiteral("id_produto")), rowInt(p, QStringLiteral("codigo_marca")),
                        Decimal());
        return true;
    };
    // A code too long for the barcode comparison can still be a product's own code, so that is
    // tried before giving up.
    if (l.tipo == TipoCodigo::Invalido) {
        if (!peloCodigo())
            m_s.alerta(QStringLiteral("Produto não encontrado"));
        return;
    }
    const bool etiqueta = l.tipo == TipoCodigo::Etiqueta;
    // These expressions must match the ones preparaIndicesPdv builds its indexes on. With a
    // different padding or length PostgreSQL could not use them and would have to read the barcode
    // table through at each scan.
    const QString comparacao = etiqueta ? QStringLiteral("rpad(b.codigo_barras, 6, '0') = :k")
                                        : QStringLiteral("lpad(b.codigo_barras, 18, '0') = :k");
    // The where clause tests columns of e and b, so in effect the left joins demand a match: a
    // product without an active stock row or without a barcode is not found.
    const auto r = umaLinha(*m_s.conn,
                            QStringLiteral("select p.id_produto, e.codigo_marca from produtos p"
                                           " left join estoque e on e.codigo = p.id_produto"
                                           " left join produtos_codigo_barras b on b.id_produto = p.id_produto"
                                           " and b.id_marca = e.codigo_marca"
                                           " where e.ativo = 'SIM' and b.codigo_barras <> '' and ")
                                + comparacao + QStringLiteral(" order by p.id_produto, e.codigo_marca limit 1"),
                            {{QStringLiteral("k"), l.chave}});
    if (r.isEmpty()) {
        if (etiqueta || !peloCodigo())
            m_s.alerta(QStringLiteral("Produto não encontrado"));
        return;
    }
    // For the label 2005678012501 the key is 005678 and the value 12.50, which goes on as peso.
    // With the key 000000 the first argument is true and the value becomes the price itself. A
    // plain barcode passes zero, so the quantity comes from m_qtde.
    adicionaProduto(etiqueta && l.livre, rowInt(r, QStringLiteral("id_produto")),
                    rowInt(r, QStringLiteral("codigo_marca")), etiqueta ? l.valor : Decimal());
}

// Adds one item and keeps the sale. Whatever its name says, peso is an amount of money: the value
// on a label or the price of a weighing, and zero for a plain item. False means the product was
// not found or no valid price was typed, and the sale is as it was.
bool VendaPdv::adicionaProduto(bool livre, int idProduto, int idMarca, const Decimal& peso)
{
    const auto r = umaLinha(*m_s.conn,
                            QStringLiteral("select p.descricao, e.preco_varejo, m.marca from produtos p"
                                           " left join estoque e on e.codigo = p.id_produto and e.codigo_marca = :m"
                                           " left join marca m on m.codigo = e.codigo_marca where p.id_produto = :p"),
                            {{QStringLiteral("p"), idProduto}, {QStringLiteral("m"), idMarca}});
    if (r.isEmpty())
        return false;
    ItemVenda it;
    // The number the operator types in excluiItem. It counts from 1 and follows the position in
    // the list, so a removal has to renumber.
    it.contador = static_cast<int>(m_itens.size()) + 1;
    it.idProduto = idProduto;
    it.idMarca = idMarca;
    it.descricao = rowText(r, "descricao").left(40);
    it.marca = rowText(r, "marca").left(20);
    if (livre) {
        // One unit at the label's value, so the item's total is exactly what the label says and
        // the registered price plays no part.
        it.qtde = 1;
        it.preco = peso;
    } else {
        const Decimal varejo = rowDecimal(r, QStringLiteral("preco_varejo"));
        it.preco = varejo;
        // A product without a retail price can still be sold at a typed one. Cancelling the window
        // or typing an invalid price leaves before the list or the total has changed.
        if (varejo.isZero()) {
            const auto txt = m_s.texto(QStringLiteral("Alerta"), QStringLiteral("Digite o preco unitário"), QStringLiteral("0,00"));
            if (!txt)
                return false;
            const auto p = shell::leValor(shell::TipoValor::PrecoUnitario, QStringLiteral("Preço"), *txt);
            if (!p.ok()) {
                // Text that is no number gets the general message; a number outside the limits
                // gets the one from leValor, which says what is wrong with it.
                m_s.alerta(shell::leNumero(*txt, true).ok() ? p.mensagem : QStringLiteral("Valor inválido"));
                return false;
            }
            it.preco = *p.valor;
        }
        // A label's or a weighing's value becomes the quantity; with no retail price the typed
        // price divides it, as there is nothing else to divide by.
        if (!peso.isZero() && !it.preco.isZero())
            it.qtde = arredonda(peso / it.preco, 3);
        else
            it.qtde = peso.isZero() ? m_qtde : Decimal(1);
    }
    // A label of 12.50 on a product at 25.00 gives 12.50 / 25.00 = 0.500 as quantity, and 0.500 *
    // 25.00 = 12.50 as total. The total is worked out from the quantity already rounded to three
    // places, so it agrees with the quantity and price of the item.
    it.total = arredonda(it.qtde * it.preco, 2);
    // m_total is a running sum and is not added up again from the list. Code that changes or
    // removes an item must apply the difference to it, as excluiItem and aplicaDesconto do.
    m_total += it.total;
    m_itens.append(it);
    guarda();
    return true;
}

// Removes the item with the number typed. A cancelled window, a text that is no number or a number
// below 1 ends without a message; a number that is not in the list gets one.
void VendaPdv::excluiItem()
{
    const auto txt = m_s.texto(QStringLiteral("Exclusão de item"), QStringLiteral("Nº do item"), QString());
    bool ok = false;
    const int n = txt ? txt->trimmed().toInt(&ok) : 0;
    if (!ok || n < 1)
        return;
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        if (m_itens.at(i).contador != n)
            continue;
        // Taken off the total before removeAt, while the item can still be read.
        m_total -= m_itens.at(i).total;
        m_itens.removeAt(i);
        // Closes the gap: with items 1, 2 and 3, removing 2 leaves 1 and 2. The moved item now
        // differs from the one kept at its position, so guarda writes it again and deletes the row
        // past the new end.
        for (qsizetype j = 0; j < m_itens.size(); ++j)
            m_itens[j].contador = static_cast<int>(j) + 1;
        guarda();
        return;
    }
    m_s.alerta(QStringLiteral("Produto não localizado"));
}

// Needs at least one item, which tecla checks, because the window is opened with the last one. A
// contador of zero or less in the answer also stands for that last item.
void VendaPdv::aplicaDesconto()
{
    const auto d = m_s.descontoItem ? m_s.descontoItem(m_itens.last()) : std::nullopt;
    if (!d)
        return;
    qsizetype i = m_itens.size() - 1;
    if (d->contador > 0) {
        // Stays at -1 when the number matches no item, and the sale is then left alone.
        i = -1;
        for (qsizetype j = 0; j < m_itens.size(); ++j)
            if (m_itens.at(j).contador == d->contador)
                i = j;
        if (i < 0)
            return;
    }
    ItemVenda& it = m_itens[i];
    if (d->zerar) {
        // Quantity times price as it stands, not rounded.
        const Decimal novo = it.qtde * it.preco;
        // A zero that is present, not an empty optional; grava adds nothing for it to the
        // discounts of the order.
        it.desconto = Decimal();
        m_total += novo - it.total;
        it.total = novo;
        guarda();
        return;
    }
    if (d->valor <= Decimal()) {
        m_s.alerta(QStringLiteral("Atenção desconto tem que ser maior que 0.00"));
        return;
    }
    // The cut in the price of one unit: 10 percent on 20.00 gives 2.00. A discount typed as a
    // value is also per unit and not for the whole line.
    const Decimal porUnidade = d->percentual ? d->valor * it.preco / kCem : d->valor;
    // A cut equal to the price is refused as well as a larger one.
    if (porUnidade >= it.preco) {
        m_s.alerta(QStringLiteral("Atenção desconto não pode ser maior que valor do item"));
        return;
    }
    if (!m_s.liberacao(QStringLiteral("C0100"), QStringLiteral("MASTER")))
        return;
    // it.preco remains the price before any discount, so a second discount replaces the first.
    // With 20.00, a cut of 2.00 and a quantity of 3, the unit comes to 18.00, the new total to
    // 54.00, and m_total moves by 54.00 - 60.00 = -6.00.
    const Decimal comDesconto = duasCasas(it.preco - porUnidade);
    // Kept as a percentage however it was typed, because grava works out the stored unit price and
    // the order's item discounts from it: 2.00 off 20.00 is kept as 10. The price cannot be zero
    // in this division, since the cut is above zero and smaller than the price.
    it.desconto = d->percentual ? d->valor : d->valor / it.preco * kCem;
    // The sale total follows the item's new total, so a second discount on one item does not
    // take the first one off again.
    const Decimal novo = arredonda(comDesconto * it.qtde, 2);
    m_total += novo - it.total;
    it.total = novo;
    guarda();
}

// Turns a weighing into an item by the same path as a scale label: weight times retail price goes
// to adicionaProduto, which divides it back.
void VendaPdv::leBalanca()
{
    const auto l = m_s.balanca ? m_s.balanca() : std::nullopt;
    if (!l)
        return;
    // Only a weight is sold: zero (an empty plate or a reply without a weight) and the status codes add nothing.
    if (l->peso <= Decimal(0)) {
        m_s.alerta(l->peso.isZero() ? QStringLiteral("Peso zero: coloque o produto na balança")
                                    : QStringLiteral("A balança não informou um peso válido"));
        return;
    }
    // The weight is needed in m_qtde as well. At 10.00 and 0.350 the value passed on is 3.50, and
    // dividing by the price gives 0.350 again. With no retail price the value is zero, so
    // adicionaProduto asks for a price and takes the weight from m_qtde.
    m_qtde = l->peso;
    // The scale names a product but no brand, so the active one with the lowest codigo_marca is
    // sold.
    const auto r = umaLinha(*m_s.conn,
                            QStringLiteral("select p.id_produto, e.codigo_marca, e.preco_varejo from produtos p"
                                           " left join estoque e on e.codigo = p.id_produto"
                                           " where p.id_produto = :p and e.ativo = 'SIM' order by e.codigo_marca limit 1"),
                            {{QStringLiteral("p"), l->idProduto}});
    if (r.isEmpty())
        return;
    adicionaProduto(false, l->idProduto, rowInt(r, QStringLiteral("codigo_marca")),
                    rowDecimal(r, QStringLiteral("preco_varejo")) * m_qtde);
}

// Undoes the approved charges one by one and stops at the first that fails; a missing hook counts
// as a failure. An undone line loses its SIM, so another try does not cancel it twice, and guarda
// stores that half-way state before false goes back.
bool VendaPdv::desfazCobrancas()
{
    for (auto& l : m_linhas) {
        if (l.okTef != QLatin1String("SIM"))
            continue;
        if (!m_s.desfazCobranca || !m_s.desfazCobranca(l)) {
            m_s.alerta(QStringLiteral("Não foi possível desfazer o pagamento já aprovado (NSU %1)").arg(l.nsu));
            guarda();
            return false;
        }
        l.okTef.clear();
    }
    return true;
}

// Empties the sale and its kept row. False means a charge could not be undone and the sale stays.
// True also covers a sale lost to another station, which aindaNossa has by then cleared through
// perdeVenda.
bool VendaPdv::cancelaVenda()
{
    // A charge that travelled with the sale to the station that took it up is that station's to undo.
    const bool cobrada = std::any_of(m_linhas.cbegin(), m_linhas.cend(), [](const LinhaPdv& l) { return l.okTef == QLatin1String("SIM"); });
    if (cobrada && !aindaNossa())
        return true;
    // An approved charge is undone before the sale goes, so it never stays charged and unsold.
    if (!desfazCobrancas())
        return false;
    m_itens.clear();
    m_linhas.clear();
    m_fechando = false;
    m_qtde = 1;
    m_total = Decimal();
    m_codigo.clear();
    // Must run before the mark is renewed: with both lists empty, guarda deletes the kept row by
    // the id of the present mark, and a new id would not match it.
    guarda();
    // The next sale needs an id of its own, or its save would be taken for the one already done
    // under this mark.
    m_marca.renew();
    return true;
}

// ---- closing ----

void VendaPdv::abreFechamento()
{
    // confirma does nothing until this is set. guarda stores it with the sale, so a sale taken up
    // again comes back in its closing.
    m_fechando = true;
    // Lines already charged stay: dropping them would lose the charge.
    m_linhas.removeIf([](const LinhaPdv& l) { return l.okTef != QLatin1String("SIM"); });
    // Customer, document and discount start afresh each time the closing opens; a discount worked
    // out on an earlier total would no longer fit the items.
    m_idCliente = 0;
    m_documento.clear();
    m_desconto = m_percDesconto = Decimal();
    m_ultimaModalidade = m_linhas.isEmpty() ? 0 : m_linhas.last().idModalidade;
    // A tenth of the items' total: 85.50 gives 8.55. aplicaDescontoTotal works it out again once a
    // discount is given.
    m_taxa = empresa("taxa") == QLatin1String("SIM") ? duasCasas(m_total * Decimal::parse(u"0.1")) : Decimal();
    guarda();
}

// With 150.00 in items, 15.00 of discount and a fee of 13.50, 148.50 is due. The items' total is
// rounded here because clearing an item's discount can leave more than two places in m_total.
Decimal VendaPdv::aPagar() const { return arredonda(m_total, 2) - m_desconto + m_taxa; }

// Adds up the lines whether charged yet or not, so confirma can tell that they cover the sale
// before a card is charged.
Decimal VendaPdv::recebido() const
{
    Decimal r;
    for (const auto& l : m_linhas)
        r += l.valor;
    return r;
}

// 100.00 received for 85.50 due gives 14.50. A payment that falls short gives zero and not a
// negative amount; restante covers that side.
Decimal VendaPdv::troco() const
{
    const Decimal t = recebido() - aPagar();
    return t > Decimal() ? t : Decimal();
}

// Only before the first payment line, because the lines are entered against an amount due that
// includes the fee.
bool VendaPdv::retiraTaxa()
{
    if (!m_linhas.isEmpty()) {
        m_s.alerta(QStringLiteral("Não é possível zerar a taxa após adicionar uma modalidade."));
        return false;
    }
    m_taxa = Decimal();
    return true;
}

// The operator's way to a discount on the total: no payment lines yet, then the permission.
// aplicaDescontoTotal checks the bounds but neither of these two, so calling it directly skips
// them.
bool VendaPdv::descontoTotal(bool percentual, const Decimal& valor)
{
    if (!m_linhas.isEmpty()) {
        m_s.alerta(QStringLiteral("Não é possível dar desconto após adicionar uma modalidade."));
        return false;
    }
    if (!m_s.liberacao(QStringLiteral("P0100"), QStringLiteral("master")))
        return false;
    return aplicaDescontoTotal(percentual, valor);
}

// Gives the reason for a refusal, or nothing when the discount is allowed, and changes no state. A
// value is bounded by the rounded total of the items, the same base aplicaDescontoTotal works on;
// grava asks again for the message when it refuses.
std::optional<QString> VendaPdv::recusaDescontoTotal(bool percentual, const Decimal& valor) const
{
    if (percentual)
        return shell::checaValor(shell::TipoValor::DescontoPercentual, QStringLiteral("Desconto"), valor);
    return shell::checaValor(shell::TipoValor::DescontoValor, QStringLiteral("Desconto"), valor, arredonda(m_total, 2));
}

bool VendaPdv::aplicaDescontoTotal(bool percentual, const Decimal& valor)
{
    if (const auto m = recusaDescontoTotal(percentual, valor)) {
        m_s.alerta(*m);
        return false;
    }
    const Decimal base = arredonda(m_total, 2);
    m_desconto = percentual ? arredonda(valor * base / kCem, 2) : arredonda(valor, 2);
    // The order stores both forms, so each is derived from the other. On 150.00, 10 percent gives
    // 15.00, and a value of 15.00 gives 15 / 150 * 100 = 10.0000 percent. A base of zero gives 0
    // percent, as there is nothing to divide by.
    m_percDesconto = percentual ? arredonda(valor, 4) : (base.isZero() ? Decimal() : arredonda(m_desconto / base * kCem, 4));
    // The fee follows the discounted total: (150.00 - 15.00) * 0.1 = 13.50. A fee already taken
    // off stays off, since only one above zero is worked out again, and it is dropped when the
    // company does not charge one.
    if (m_taxa > Decimal() && empresa("taxa") == QLatin1String("SIM"))
        m_taxa = duasCasas((base - m_desconto) * Decimal::parse(u"0.1"));
    else if (empresa("taxa") != QLatin1String("SIM"))
        m_taxa = Decimal();
    guarda();
    return true;
}

// Sets the fee as given, with no look at its value or at the payment lines; that is left to the
// caller.
void VendaPdv::defineTaxa(const Decimal& taxa)
{
    m_taxa = taxa;
    guarda();
}

Decimal VendaPdv::restante() const
{
    const Decimal r = aPagar() - recebido();
    return r > Decimal() ? r : Decimal();
}

// Used for the order only if no line was sold on credit: grava prefers the customer of a credit
// line, and falls back on the company's default customer when the id is 0.
void VendaPdv::defineCliente(int idCliente, const QString& documento)
{
    m_idCliente = idCliente;
    m_documento = documento;
}

// Adds a payment line and goes on to confirma as soon as the lines cover the amount due. With
// modality 0, or a zero that leValor lets through, no line is added but that test still runs, so a
// confirmation refused earlier can be started again.
void VendaPdv::adicionaLinha(int idModalidade, const QString& valor, int idPrazo, int idClientePrazo)
{
    const auto lido = shell::leValor(shell::TipoValor::Valor, QStringLiteral("Valor"), valor);
    if (!lido.ok()) {
        m_s.alerta(shell::leNumero(valor, true).ok() ? lido.mensagem : QStringLiteral("Número inválido"));
        return;
    }
    const auto v = lido.valor;
    if (*v > Decimal() && idModalidade != 0) {
        // The modality and the cash condition a line not on credit takes, in one read.
        const auto m = umaLinha(*m_s.conn,
                                QStringLiteral("select m.*, v.kiv_vista from (select (select codigo from condicaopag"
                                               " where ativo = 'SIM' and descricao like '%VISTA%' order by descricao, codigo"
                                               " limit 1) as kiv_vista) v left join modalidadepag m on m.codigo = :c"),
                                {{QStringLiteral("c"), idModalidade}});
        LinhaPdv l;
        // The one-row select stands on the left of the join, so kiv_vista comes back even when the
        // modality is not found. A modality with titulos SIM is a credit sale and uses the
        // condition and customer passed in; without a customer the line is left out without a
        // message.
        if (rowText(m, "titulos") == QLatin1String("SIM")) {
            // A credit sale needs the customer and condition of the credit-sale window.
            if (idClientePrazo <= 0)
                return;
            l.idPrazo = idPrazo;
            l.idClientePrazo = idClientePrazo;
        } else {
            l.idPrazo = rowInt(m, QStringLiteral("kiv_vista"));
            // A warning only: the line is still added, with condition 0.
            if (l.idPrazo == 0)
                m_s.alerta(QStringLiteral("Condição de pagamento de venda \"a vista\" não localizada"));
        }
        l.idModalidade = idModalidade;
        l.modalidade = rowText(m, "descricao");
        l.valor = *v;
        m_linhas.append(l);
        m_ultimaModalidade = idModalidade;
        guarda();
    }
    if (!m_linhas.isEmpty() && recebido() >= aPagar())
        confirma();
}

// An index outside the list is ignored. An approved charge is undone first, and if that fails the
// line stays, because the NSU needed to undo it would go with it.
void VendaPdv::excluiLinha(int indice)
{
    if (indice < 0 || indice >= m_linhas.size())
        return;
    LinhaPdv& l = m_linhas[indice];
    if (l.okTef == QLatin1String("SIM") && (!m_s.desfazCobranca || !m_s.desfazCobranca(l))) {
        m_s.alerta(QStringLiteral("Não foi possível desfazer o pagamento já aprovado (NSU %1)").arg(l.nsu));
        return;
    }
    m_linhas.removeAt(indice);
    guarda();
}

// All the modalities in one query, by their code. One that is no longer in the table is missing
// from the hash, and value() then hands the callers an empty row.
QHash<int, Linha> VendaPdv::modalidadesDasLinhas()
{
    QVariantList codigos;
    for (const auto& l : m_linhas)
        codigos << l.idModalidade;
    QHash<int, Linha> m;
    for (const Linha& r : caixa::detalhe::linhas(*m_s.conn, QStringLiteral("select * from modalidadepag where codigo = any(cast(:c as int[]))"),
                                 {{QStringLiteral("c"), platform::db::arrayParam(codigos)}}))
        m.insert(rowInt(r, QStringLiteral("codigo")), r);
    return m;
}

// Charges the lines in order and stops at the first refusal. Lines already marked SIM are passed
// over, so confirming again after a refusal charges only what is still open, while the charges
// approved before it stay on their lines.
bool VendaPdv::cobraLinhas(const QHash<int, Linha>& modalidades)
{
    bool cobrou = false;
    for (auto& l : m_linhas) {
        if (l.okTef == QLatin1String("SIM"))
            continue;
        const Linha m = modalidades.value(l.idModalidade);
        const QString tef = rowText(m, "tef");
        const bool pix = rowText(m, "tipo_modalidade") == QLatin1String("PIX");
        const bool cartao = !tef.isEmpty() && tef != QLatin1String("NAO");
        // Asked before the charge because the charge needs the number of instalments. The customer
        // chosen here becomes the debtor of the receivables grava makes. Cancelling leaves this
        // line uncharged.
        if (rowText(m, "controla_recebiveis") == QLatin1String("SIM")) {
            const auto c = m_s.escolheCartao ? m_s.escolheCartao(l) : std::nullopt;
            if (!c) {
                if (m_s.gravaLog)
                    m_s.gravaLog(QStringLiteral("Pedido cancelado no pdv"));
                return false;
            }
            l.parcelas = c->first;
            l.idClienteCartao = c->second;
        }
        if (!cartao && !pix)
            continue;
        // cobrou is set just before the first charge of this run, so the pause falls between two
        // charges and not ahead of the first.
        if (cobrou && m_s.pausaEntreCobrancas)
            m_s.pausaEntreCobrancas();
        cobrou = true;
        // The second argument is true for PIX. A modality that has a tef setting and is of type
        // PIX as well goes as a card, because cartao decides.
        const Cobranca c = m_s.cobra ? m_s.cobra(l, !cartao) : Cobranca();
        if (!c.aprovada) {
            // Counts as not charged: the next confirmation tries the line again, and
            // abreFechamento removes it.
            l.okTef = QStringLiteral("NAO");
            m_s.alerta(QStringLiteral("Não foi processado todos os pagamentos do TEF"));
            return false;
        }
        // Set together with the data needed to undo the charge, and guarda below stores them in
        // one write. When guarda returns false the lines have been cleared, so l must not be
        // touched after that and the loop has to end.
        l.okTef = QStringLiteral("SIM");
        l.nsu = c.nsu;
        l.autorizacao = c.autorizacao;
        l.comprovante = c.comprovante;
        l.comprovante2 = c.comprovante2;
        l.cnpj = c.cnpj;
        l.bandeira = c.bandeira;
        if (!pix && l.bandeira == QLatin1String("MERCADO PAGO") && l.cnpj.isEmpty())
            l.cnpj = QStringLiteral("10573521000191");
        // Kept before anything else happens: a crash from here on still knows the charge. A sale another station
        // took up meanwhile leaves with this charge undone.
        if (!guarda())
            return false;
    }
    return true;
}

// The order of the steps matters: checks that cost nothing, the operator's yes, ownership,
// charges, vouchers and cheques, then the save. A missing seller or title type thus shows up
// before a card is charged. False means the sale was not saved.
bool VendaPdv::confirma()
{
    // Nothing to confirm once the sale is saved (the closing is over) or before it opens.
    if (!m_fechando || m_itens.isEmpty())
        return false;
    if (m_linhas.isEmpty()) {
        m_s.alerta(QStringLiteral("Informe a modalidade de pagamento"));
        return false;
    }
    if (recebido() < aPagar())
        return false;
    // A default that is null gives no row, and neither does one that points to a title type no
    // longer there; both are refused here.
    if (m_s.conn->selectValue(QStringLiteral("select 1 from tipostitulo where codigo = (select tipo_titulo_default from empresa limit 1)"))
            .isNull()) {
        m_s.alerta(QStringLiteral("Empresa sem tipo de título padrão, ajuste no configurador (Kiv_Conf, menu "
                                  "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Tipo Título Padrão)."));
        return false;
    }
    if (m_idVendedor == 0) {
        m_s.alerta(QStringLiteral("Escolha um vendedor."));
        return false;
    }
    // The change on the screen before the question.
    if (m_s.mostraTotais)
        m_s.mostraTotais();
    if (!m_s.confirma(QStringLiteral("Confirma o lançamento?")))
        return false;
    // A save whose COMMIT went unanswered is settled first: its charges and answers are those it was saved with.
    if (m_marca.inDoubt())
        return grava(modalidadesDasLinhas());
    // A sale taken up at another station is not charged here.
    if (!aindaNossa())
        return false;
    // The lines' modalities once for the charges and the questions.
    const auto modalidades = modalidadesDasLinhas();
    if (!cobraLinhas(modalidades))
        return false;
    // When this fails the approved charges remain on their lines; the next confirmation passes
    // over them and asks for vouchers and cheques afresh.
    if (!perguntaLinhas(modalidades))
        return false;
    return grava(modalidades);
}

bool VendaPdv::perguntaLinhas(const QHash<int, Linha>& modalidades)
{
    Connection& conn = *m_s.conn;
    for (auto& l : m_linhas) {
        // Answers from an earlier try are dropped, so a voucher or cheque given then does not
        // count for this one.
        l.vale = 0;
        l.codigoSeguranca.clear();
        l.cheques.clear();
        const Linha m = modalidades.value(l.idModalidade);
        // Turns false when what should pay the line is missing: no voucher given, one that the
        // look-up rejects, or cheques that do not reach the amount.
        bool coberto = true;
        if (rowText(m, "tipo_modalidade") == QLatin1String("VALE")) {
            const auto v = m_s.resgataVale ? m_s.resgataVale(l) : std::nullopt;
            coberto = v.has_value();
            if (v) {
                l.vale = v->first;
                l.codigoSeguranca = v->second;
                // The line pays at most what the voucher holds, as at the cash desk (a voucher spent or
                // unknown is the cancellation below, as before).
                const auto c = caixa::consultaValeResgate(conn, QString::number(l.vale), l.codigoSeguranca);
                // This answers the operator early. The voucher can still be spent elsewhere before
                // the save, so grava reads it again under a lock.
                if (!c.erro.isEmpty()) {
                    coberto = false;
                } else if (const auto recusa = shell::checaValor(shell::TipoValor::Vale, QStringLiteral("Valor"), l.valor,
                                                                 c.vale.valor)) {
                    m_s.alerta(*recusa);
                    if (m_s.gravaLog)
                        m_s.gravaLog(*recusa);
                    return false;
                }
            }
        }
        if (coberto && rowText(m, "cheque") == QLatin1String("SIM")) {
            if (m_s.cheque)
                l.cheques = m_s.cheque(l);
            Decimal cheques;
            for (const auto& c : l.cheques)
                cheques += c.valor;
            // Cheques may exceed the line but not fall short of it: 60.00 and 50.00 cover a line
            // of 100.00.
            coberto = !l.cheques.isEmpty() && cheques >= l.valor;
        }
        if (!coberto) {
            const QString cancelado = QStringLiteral("Pedido cancelado no pdv");
            m_s.alerta(cancelado);
            if (m_s.gravaLog)
                m_s.gravaLog(cancelado);
            return false;
        }
    }
    // Comes after the loop, because l.vale, filled there, tells which lines are paid by voucher.
    if (const auto m = recusaTrocoDeVale(conn)) {
        m_s.alerta(*m);
        return false;
    }
    return true;
}

std::optional<QString> VendaPdv::recusaTrocoDeVale(Connection& conn) const
{
    Decimal vales;
    for (const auto& l : m_linhas)
        if (l.vale > 0)
            vales += l.valor;
    // Change is fine while the other payments can supply it. Due 50.00, paid with a voucher line
    // of 40.00 and 20.00 in cash: change 10.00 against 20.00 from other means, allowed. A voucher
    // line of 60.00 alone: change 10.00 against 0.00, so the modality of the change decides below.
    if (!(troco() > Decimal()) || !(troco() > recebido() - vales))
        return std::nullopt;
    // What a voucher pays beyond the sale comes back only as a new voucher, never as cash.
    const QString tipoTroco = conn.selectValue(QStringLiteral("select tipo_modalidade from modalidadepag where codigo = :c"),
                                               {{QStringLiteral("c"), caixa::modalidadeDinheiro(conn)}})
                                  .toString()
                                  .trimmed();
    // Allowed, because grava then gives the change as a new voucher.
    if (tipoTroco == QLatin1String("VALE"))
        return std::nullopt;
    return QStringLiteral("O vale não dá troco em dinheiro: o valor dos vales passa do que falta pagar.");
}

// Saves the sale in one transaction, then invoices and prints. saveOnce and m_marca tie a repeated
// save to the first one. A refusal inside the block is thrown as Recusa and shown below, and the
// sale stays on the screen to be tried again.
bool VendaPdv::grava(const QHash<int, Linha>& modalidades)
{
    Connection& conn = *m_s.conn;
    GeradorTitulosBanco titulosBanco;
    // The fallback generator is declared outside the block because titulos may refer to it for the
    // whole save.
    GeradorTitulos& titulos = m_s.titulos ? *m_s.titulos : titulosBanco;
    QList<int> vales;
    int numPedido = 0;
    try {
        // A save whose COMMIT went unanswered is asked about before it is written again.
        const QString feito = platform::db::saveOnce(conn, m_marca, [&] {
            shell::gravaEmTransacao(conn, [&] {
                // Emptied at the start of the block, so a second run does not add its vouchers to
                // those of a run that was not committed.
                vales.clear();
                // The bounds again before anything is written: the total discount, no change from a voucher.
                if (m_desconto.isNegative() || m_desconto > arredonda(m_total, 2))
                    throw Recusa(*recusaDescontoTotal(false, m_desconto));
                if (const auto m = recusaTrocoDeVale(conn))
                    throw Recusa(*m);
                // The operator's open register under its lock, with the company's columns the sale reads and the
                // server's day, in one statement.
                const auto aberto = umaLinha(
                    conn,
                    QStringLiteral("select c.*, e.kiv_cliente_padrao, e.kiv_taxa, e.kiv_titulos_cartao, current_date as kiv_hoje"
                                   " from caixa c left join (select codigoclientedefault as kiv_cliente_padrao, taxa as kiv_taxa,"
                                   "  geratitapgvenda as kiv_titulos_cartao from empresa limit 1) e on true"
                                   " where c.id_caixa = (select id_caixa from caixa where id_usuario = :id"
                                   "  and hora_abertura is not null and hora_fechamento is null order by id_caixa limit 1)"
                                   " for update of c"),
                    {{QStringLiteral("id"), m_s.idUsuario}});
                m_caixa = aberto.isEmpty() ? std::nullopt : std::optional<caixa::Caixa>(caixa::caixaDe(aberto));
                // The subquery picks the register before the lock is granted. One closed while
                // this statement waited still comes back, now with hora_fechamento filled, so the
                // column is tested again.
                if (!m_caixa || !rowText(aberto, "hora_fechamento").isEmpty())
                    throw Recusa(QStringLiteral("Caixa não está aberto"));
                // The kept sale under its lock: still this station's, or the save goes no further.
                if (m_guardada)
                    if (auto perda = possePerdida(conn, true))
                        throw VendaPerdida(std::move(*perda));
                // The gross amount and the items' discounts are summed apart, each rounded item by
                // item: 3 at 20.00 with 10 percent adds 60.00 to bruto and 6.00 to descontoItens.
                Decimal bruto, descontoItens;
                for (const auto& it : m_itens) {
                    bruto += arredonda(it.qtde * it.preco, 2);
                    if (it.desconto)
                        descontoItens += arredonda(*it.desconto / kCem * it.qtde * it.preco, 2);
                }
                // The customer of a credit line comes first, then the one given in the closing,
                // then the company's default. With several credit lines the last one decides, as
                // the loop runs to its end.
                int idCliente = m_idCliente ? m_idCliente : rowText(aberto, "kiv_cliente_padrao").toInt();
                for (const auto& l : m_linhas)
                    if (l.idClientePrazo > 0)
                        idCliente = l.idClientePrazo;
                const bool comTaxa = rowText(aberto, "kiv_taxa") == QLatin1String("SIM");
                // The order stamped as the stock posting stamps it, its items, and the kept sale gone, in one statement,
                // which hands back what the stock posting reads of the order and of the items as stored.
                QVariantList item, produto, marca, qtde, preco, original, total, desconto;
                // One array for each column, taken apart side by side by unnest. Each round must
                // append exactly one value to all of them, or the values would end up on the wrong
                // items.
                for (const auto& it : m_itens) {
                    const Decimal pct = it.desconto.value_or(Decimal());
                    item << int(item.size() + 1);
                    produto << it.idProduto;
                    marca << iv(it.idMarca);
                    qtde << QVariant::fromValue(it.qtde);
                    // The unit price after the discount, with the full price kept beside it: 20.00
                    // with 10 percent is stored as 18.00 and 20.00.
                    preco << QVariant::fromValue(arredonda(it.preco - it.preco * pct / kCem, 2));
                    original << QVariant::fromValue(arredonda(it.preco, 2));
                    total << QVariant::fromValue(arredonda(it.total, 2));
                    desconto << QVariant::fromValue(arredonda(pct, 2));
                }
                using platform::db::arrayParam;
                // The parts of the with clause run even where the final select does not read them,
                // which is how gi and g remove the kept sale. The order's columns are repeated on
                // each item row, so the first row serves as the order and the whole result as its
                // items when the stock is posted.
                const auto gravados = caixa::detalhe::linhas(
                    conn,
                    QStringLiteral("with gi as (delete from pdv_venda_aberta_itens where id_usuario = :usu),"
                                   " g as (delete from pdv_venda_aberta where id_usuario = :usu),"
                                   " ped as (insert into pedidos (data_pedido, hora_pedido, codigo_modalidade, codigo_cond_pag,"
                                   "  codigo_vendedor, codigo_cliente, tipo_venda, situacao, origem, valor_frete,"
                                   "  total_bruto, desconto_produtos, mensagem, desconto, perc_desconto, total_liquido,"
                                   "  id_usuario) values (current_date, current_time(0)::time, :mod, :cond, :vend, :cli, 'VENDA',"
                                   "  'ATENDIDO', 'PDV', 0, :bruto, :descit, :msg, :desc, :perc, :liq, :usu)"
                                   "  returning num_pedido, ")
                        + QLatin1String(caixa::kPedidoCarimbado)
                        + QStringLiteral("),"
                                         " it as (insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade,"
                                         "  preco, preco_original, total, desconto)"
                                         "  select ped.num_pedido, l.i, l.p, l.m, l.q, l.pr, l.po, l.t, l.d from ped, unnest(cast(:i as int[]),"
                                         "   cast(:p as int[]), cast(:m as int[]), cast(:q as numeric[]), cast(:pr as numeric[]),"
                                         "   cast(:po as numeric[]), cast(:t as numeric[]), cast(:d as numeric[])) l(i, p, m, q, pr, po, t, d)"
                                         "  order by l.i"
                                         "  returning item_pedido, id_produto, codigo_marca, preco, desconto, quantidade)"
                                         " select ped.*, it.* from ped, it"),
                    {{QStringLiteral("mod"), iv(m_ultimaModalidade)},
                     {QStringLiteral("cond"), iv(m_linhas.last().idPrazo)},
                     {QStringLiteral("vend"), m_idVendedor},
                     {QStringLiteral("cli"), iv(idCliente)},
                     {QStringLiteral("bruto"), QVariant::fromValue(bruto)},
                     {QStringLiteral("descit"), QVariant::fromValue(descontoItens)},
                     {QStringLiteral("msg"), comTaxa ? QVariant(QStringLiteral("Pedido gerado no caixa com taxa de serviço de ")
                                                                 + m_taxa.format(u"#0.00"))
                                                       : QVariant()},
                     {QStringLiteral("desc"), QVariant::fromValue(m_desconto)},
                     {QStringLiteral("perc"), QVariant::fromValue(m_percDesconto)},
                     {QStringLiteral("liq"), QVariant::fromValue(arredonda(bruto - descontoItens - m_desconto, 2))},
                     {QStringLiteral("usu"), m_s.idUsuario},
                     {QStringLiteral("i"), arrayParam(item)},
                     {QStringLiteral("p"), arrayParam(produto)},
                     {QStringLiteral("m"), arrayParam(marca)},
                     {QStringLiteral("q"), arrayParam(qtde)},
                     {QStringLiteral("pr"), arrayParam(preco)},
                     {QStringLiteral("po"), arrayParam(original)},
                     {QStringLiteral("t"), arrayParam(total)},
                     {QStringLiteral("d"), arrayParam(desconto)}});
                // An empty result means that no item was inserted, and an order without items must
                // not be committed.
                if (gravados.isEmpty())
                    throw Recusa(QStringLiteral("Pedido sem itens"));
                numPedido = rowInt(gravados.first(), QStringLiteral("num_pedido"));
                const Decimal troco = this->troco();
                caixa::GravadorCaixa lancamentos;
                finance::liquidacao::LancamentoCaixa venda;
                venda.tipoRegistro = QStringLiteral("VENDA");
                venda.operacao = QStringLiteral("+");
                venda.numCaixa = m_caixa->numCaixa;
                venda.numPedido = numPedido;
                venda.idCliente = iv(idCliente);
                venda.data = m_caixa->data;
                venda.hora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
                venda.idUsuario = m_s.idUsuario;
                // The fee is left out here because it gets an entry of its own: with 110.00 due,
                // 10.00 of it fee, the sale is entered as 100.00.
                venda.total = QVariant::fromValue(aPagar() - m_taxa);
                venda.totalRecebido = QVariant::fromValue(recebido());
                // The lines' payments with the entry, in one statement.
                for (qsizetype i = 0; i < m_linhas.size(); ++i) {
                    const LinhaPdv& l = m_linhas.at(i);
                    // The whole fee comes off the first line, and the TAXA entry below uses the
                    // modality of that same line. A first line of 110.00 with a fee of 10.00 is
                    // entered as 100.00 here and 10.00 there.
                    venda.pagamentos.append({l.idModalidade, QVariant::fromValue(i == 0 ? l.valor - m_taxa : l.valor), iv(l.idPrazo),
                                             tv(l.cnpj), tv(l.bandeira), tv(l.nsu), tv(l.autorizacao), tv(l.comprovante2),
                                             tv(l.comprovante)});
                }
                const int modTroco = troco > Decimal() ? caixa::modalidadeDinheiro(conn) : 0;
                if (troco > Decimal()) {
                    venda.troco = QVariant::fromValue(troco);
                    venda.idModalidadeTroco = iv(modTroco);
                }
                // Must come before the loop over the lines, where anexaPagamento needs the id of
                // this entry.
                const int idCaixa = lancamentos.lanca(conn, venda);
                if (troco > Decimal()) {
                    const QString tipo = conn.selectValue(QStringLiteral("select tipo_modalidade from modalidadepag where codigo = :c"),
                                                          {{QStringLiteral("c"), modTroco}})
                                             .toString()
                                             .trimmed();
                    // The modality of the change decides its form: VALE makes a new voucher, whose
                    // number is collected for printing after the commit, and CREDITO adds the
                    // amount to the customer's credit. Other types have only the change recorded
                    // in the entry.
                    if (tipo == QLatin1String("VALE"))
                        vales.append(conn.selectValue(QStringLiteral("insert into vale (codigo_seguranca, sequencia, valor, data, obs)"
                                                                     " values (:c, 1, :v, current_date, 'VALE GERADO NO PDV')"
                                                                     " returning num_vale"),
                                                      {{QStringLiteral("c"), shell::gera_codigo_seguranca()}, {QStringLiteral("v"), QVariant::fromValue(troco)}})
                                         .toInt());
                    else if (tipo == QLatin1String("CREDITO"))
                        (void)registers::clientes::credita(conn, idCliente, troco, QStringLiteral("CREDITO GERADO NO CAIXA"), m_caixa->data);
                }
                const bool titulosCartao = rowText(aberto, "kiv_titulos_cartao") == QLatin1String("SIM");
                // The server's day, read together with the register, so due dates do not depend on
                // the clock of the station.
                const QDate hoje = data(aberto.value(QStringLiteral("kiv_hoje")));
                for (qsizetype i = 0; i < m_linhas.size(); ++i) {
                    const LinhaPdv& l = m_linhas.at(i);
                    // As the charges and the questions read it.
                    const Linha m = modalidades.value(l.idModalidade);
                    const QString cancelado = QStringLiteral("Pedido %1 cancelado no pdv").arg(numPedido);
                    // The voucher's value under its lock: the line never pays more than it holds.
                    if (rowText(m, "tipo_modalidade") == QLatin1String("VALE")) {
                        const auto saldo = umaLinha(conn, QStringLiteral("select valor from vale where num_vale = :v and"
                                                                         " codigo_seguranca = :c and ")
                                                              + QString::fromLatin1(finance::liquidacao::kValeAberto)
                                                              + QStringLiteral(" for update"),
                                                    {{QStringLiteral("v"), l.vale}, {QStringLiteral("c"), l.codigoSeguranca}});
                        // No row means the number and code no longer name an open voucher, for
                        // example because another sale spent it after the question.
                        if (saldo.isEmpty())
                            throw Recusa(cancelado);
                        if (const auto r = shell::checaValor(shell::TipoValor::Vale, QStringLiteral("Valor"), l.valor,
                                                             Decimal::parse(rowText(saldo, "valor"), QLatin1Char('.'))))
                            throw Recusa(*r);
                    }
                    // Spent by a conditional update, so one voucher never pays two sales.
                    if (rowText(m, "tipo_modalidade") == QLatin1String("VALE")
                        && executa(conn,
                                   QStringLiteral("update vale set num_pedido_utilizado = :p, data_utilizado = current_date"
                                                  " where num_vale = :v and codigo_seguranca = :c and ")
                                       + QString::fromLatin1(finance::liquidacao::kValeAberto),
                                   {{QStringLiteral("p"), numPedido}, {QStringLiteral("v"), l.vale}, {QStringLiteral("c"), l.codigoSeguranca}})
                               == 0)
                        throw Recusa(cancelado);
                    if (rowText(m, "cheque") == QLatin1String("SIM")) {
                        // What the cheques still have to cover; gravaCheque gets it before its own
                        // cheque is taken off. For a line of 100.00 with cheques of 60.00 and
                        // 50.00 it runs 100.00, 40.00, -10.00, and the test after the loop passes.
                        Decimal restante = l.valor;
                        for (caixa::Cheque c : l.cheques) {
                            // c is a copy, so the order number of a save that is refused later
                            // does not stay on the line's cheques.
                            c.numPedido = numPedido;
                            if (const QString erro = caixa::gravaCheque(conn, titulos, c, restante); !erro.isEmpty())
                                throw Recusa(erro);
                            restante -= c.valor;
                        }
                        if (l.cheques.isEmpty() || restante > Decimal())
                            throw Recusa(cancelado);
                    }
                    // The journal's card or PIX line is now held by the sale.
                    caixa::anexaPagamento(conn, l.nsu, l.bandeira, idCaixa, numPedido);
                    if (titulosCartao && rowText(m, "controla_recebiveis") == QLatin1String("SIM") && l.parcelas >= 1) {
                        // One receivable for each instalment, so valores needs an entry for every
                        // p. Due dates are counted in steps of 30 days and not by calendar month:
                        // three instalments fall 30, 60 and 90 days after hoje.
                        const auto valores = caixa::parcelas(l.valor, l.parcelas);
                        for (int p = 0; p < l.parcelas; ++p) {
                            TituloReceber tit;
                            tit.titulo = caixa::textoTitulo(numPedido, p + 1, l.parcelas);
                            tit.idCliente = l.idClienteCartao;
                            tit.numPedido = numPedido;
                            tit.tipoTitulo = rowInt(m, QStringLiteral("id_tipo_titulo"));
                            tit.operacaoCobranca = rowInt(m, QStringLiteral("id_operacao_cobranca"));
                            tit.localizacao = rowInt(m, QStringLiteral("id_localizacao_titulo"));
                            tit.valor = valores.at(p);
                            tit.vencimento = hoje.addDays(30 * (p + 1));
                            titulos.geraTituloReceber(conn, tit);
                        }
                    }
                    // Called line by line, since each line carries its own payment condition in
                    // idPrazo.
                    caixa::LinhaPagamento lp;
                    lp.valor = l.valor;
                    caixa::atualizaContasReceber(conn, titulos, numPedido, l.idPrazo, {lp});
                }
                if (m_taxa > Decimal()) {
                    finance::liquidacao::LancamentoCaixa taxa;
                    taxa.tipoRegistro = QStringLiteral("TAXA");
                    taxa.operacao = QStringLiteral("+");
                    taxa.numCaixa = m_caixa->numCaixa;
                    taxa.numPedido = numPedido;
                    taxa.idCliente = iv(idCliente);
                    taxa.data = m_caixa->data;
                    taxa.idUsuario = m_s.idUsuario;
                    taxa.total = QVariant::fromValue(m_taxa);
                    taxa.totalRecebido = QVariant::fromValue(m_taxa);
                    taxa.pagamentos.append({m_linhas.first().idModalidade, QVariant::fromValue(m_taxa)});
                    (void)lancamentos.lanca(conn, taxa);
                }
                // The NFC-e is made after the commit: until its invoice row exists the sale is listed for the next start.
                if (m_conectado && m_s.nota)
                    executa(conn,
                            QStringLiteral("insert into pdv_nfce_pendentes (num_pedido, documento, estacao, id_usuario)"
                                           " values (:p, :d, :e, :u)"),
                            {{QStringLiteral("p"), numPedido}, {QStringLiteral("d"), m_documento}, {QStringLiteral("e"), m_estacao},
                             {QStringLiteral("u"), m_s.idUsuario}});
                // Written in the same transaction as the sale, so there is no saved sale without
                // its result. A repeated save takes the order number from it, and so does a
                // station that finds the sale finished elsewhere.
                m_marca.write(conn, resultadoGravacao(numPedido, vales));
                // The stock last: its rows stay locked only until the commit.
                caixa::atualizaEstoque(conn, numPedido, m_s.idUsuario, gravados.first(), gravados);
            });
        });
        // Order number and vouchers come from the stored result and not from the variables filled
        // in the block, which would still be empty if an earlier save had gone through and the
        // block had not run.
        const QJsonObject r = QJsonDocument::fromJson(feito.toUtf8()).object();
        numPedido = r.value(QStringLiteral("pedido")).toInt();
        vales.clear();
        for (const auto& v : r.value(QStringLiteral("vales")).toArray())
            vales << v.toInt();
        // The transaction has already deleted the kept rows. m_guardadaApagada makes the guarda
        // inside cancelaVenda skip its own delete, and clearing m_guardada keeps an ownership
        // check from reporting the saved sale as lost.
        m_guardados.clear();
        m_guardadaApagada = true;
        m_guardada = false;
    } catch (const VendaPerdida& e) {
        // VendaPerdida derives from Recusa, so its handler has to come first; otherwise the sale
        // would stay on this screen although it is no longer this station's.
        perdeVenda(e.perda());
        if (m_s.gravaLog)
            m_s.gravaLog(e.texto());
        return false;
    } catch (const Recusa& e) {
        m_s.alerta(e.texto());
        if (m_s.gravaLog)
            m_s.gravaLog(e.texto());
        return false;
    } catch (const std::exception& e) {
        // Other errors, such as a broken connection, also leave the sale on the screen. If the
        // outcome of the commit is unknown, the next confirma finds m_marca in doubt and settles
        // that first.
        m_s.alerta(mensagemDe(e));
        if (m_s.gravaLog)
            m_s.gravaLog(mensagemDe(e));
        return false;
    }
    m_numPedido = numPedido;
    // The sale is saved: from here on a failure leaves it saved and not invoiced, and a receipt that
    // could not be printed is said as such (the closing goes on).
    QString naoImpresso;
    // Runs one output step and keeps the text of the first error only, so a failing printer
    // neither stops the remaining steps nor undoes the sale.
    const auto imprime = [&naoImpresso](const std::function<void()>& saida) {
        try {
            saida();
        } catch (const std::exception& e) {
            if (naoImpresso.isEmpty())
                naoImpresso = mensagemDe(e);
        }
    };
    if (m_conectado) {
        if (m_s.nota) {
            // The same function the start-up list uses: an invoice that is made removes the entry
            // written in the transaction, and one that fails leaves it to be offered at the next
            // start.
            const int id = geraNfcePendente(conn, *m_s.nota, {numPedido, m_documento});
            if (id == 0)
                m_s.alerta(QStringLiteral("Erro ao salvar a nota"));
            else
                imprime([&] { m_s.nota->transmiteNfce(id); });
        }
    } else if (m_s.imprimeComprovanteVenda) {
        imprime([&] { m_s.imprimeComprovanteVenda(numPedido); });
    }
    if (m_s.imprimeVale)
        for (const int v : vales)
            imprime([&] { m_s.imprimeVale(v, 1); });
    // One message for all the outputs, given once each of them has been tried. The hook takes it
    // when it is set, otherwise alerta shows it.
    if (!naoImpresso.isEmpty()) {
        if (m_s.comprovanteNaoImpresso)
            m_s.comprovanteNaoImpresso(numPedido, naoImpresso);
        else
            m_s.alerta(QStringLiteral("Venda %1 gravada. O comprovante não foi impresso: %2").arg(numPedido).arg(naoImpresso));
    }
    // Called while m_linhas still holds the payments it is given.
    if (m_s.vendaConcluida)
        m_s.vendaConcluida(numPedido, m_linhas);
    // Has to come before cancelaVenda, which would otherwise find the approved charges and undo
    // them on a sale just saved. With no lines left it only empties the sale and renews the mark.
    m_linhas.clear();
    cancelaVenda();
    m_idCliente = 0;
    return true;
}

} // namespace kiv::sales::pdv

namespace kiv::sales::pdv {

namespace {

// Reads an amount that guarda wrote as text. A value that is missing or not a string counts as 0.
Decimal rowDecimal(const QJsonValue& v) { return Decimal::parse(v.toString(QStringLiteral("0"))); }

// Compares each field guarda writes for an item. A field added to the stored item must be added
// here too, or a change in it alone would not reach the database.
bool mesmaLinha(const ItemVenda& a, const ItemVenda& b)
{
    return a.contador == b.contador && a.idProduto == b.idProduto && a.idMarca == b.idMarca && a.descricao == b.descricao
        && a.marca == b.marca && a.qtde == b.qtde && a.preco == b.preco && a.total == b.total && a.desconto == b.desconto;
}

} // namespace

// Returns nothing while the sale is this station's, otherwise the reason it is not and the NSUs
// that went with it. The tests go from the kept row with this id, through a finished save under
// the same mark, to another sale in the row; with no trace left the sale was cancelled elsewhere.
// trava locks the row, which only helps inside a transaction, as in grava.
std::optional<PerdaVenda> VendaPdv::possePerdida(Connection& conn, bool trava)
{
    const auto guardada = umaLinha(conn,
                                   QStringLiteral("select id_venda, estacao, conteudo from pdv_venda_aberta where id_usuario = :u")
                                       + (trava ? QStringLiteral(" for update") : QString()),
                                   {{QStringLiteral("u"), m_s.idUsuario}});
    const QString estacao = rowText(guardada, "estacao");
    if (!guardada.isEmpty() && rowText(guardada, "id_venda") == m_marca.id()) {
        if (estacao == m_estacao)
            return std::nullopt;
        // Same sale, other station. The NSUs come from the kept lines: those charges travelled
        // with the sale, and perdeVenda must leave them alone.
        const QJsonObject o = QJsonDocument::fromJson(guardada.value(QStringLiteral("conteudo")).toUtf8()).object();
        return PerdaVenda {QStringLiteral("Esta venda foi retomada na estação %1 e deve ser finalizada lá; ela sai desta tela.").arg(estacao),
                           nsusAprovados(o.value(QStringLiteral("linhas")).toArray())};
    }
    // Saved elsewhere under its own mark, which travels with the kept sale.
    if (const auto feito = m_marca.committed(conn)) {
        const QJsonObject r = QJsonDocument::fromJson(feito->toUtf8()).object();
        QStringList nsus;
        for (const auto& n : r.value(QStringLiteral("nsus")).toArray())
            nsus << n.toString();
        return PerdaVenda {QStringLiteral("Esta venda já foi finalizada na estação %1: pedido %2.")
                               .arg(r.value(QStringLiteral("estacao")).toString())
                               .arg(r.value(QStringLiteral("pedido")).toInt()),
                           nsus};
    }
    // The operator has a different sale open elsewhere. None of this sale's charges went with it,
    // so the list is empty and perdeVenda undoes the ones made here.
    if (!guardada.isEmpty() && !estacao.isEmpty() && estacao != m_estacao)
        return PerdaVenda {QStringLiteral("Há uma venda em aberto deste operador na estação %1; esta venda sai desta tela.").arg(estacao), {}};
    return PerdaVenda {QStringLiteral("Esta venda foi cancelada em outra estação."), {}};
}

// A sale that has not been kept yet has no row to lose and passes without a query. On false the
// sale has been cleared and the operator told, so the caller just leaves.
bool VendaPdv::aindaNossa()
{
    if (!m_guardada)
        return true;
    const auto perda = possePerdida(*m_s.conn);
    if (!perda)
        return true;
    perdeVenda(*perda);
    return false;
}

// Takes a lost sale off this station. A charge whose NSU is in perda.nsus now belongs to the
// station holding the sale; another one, such as a card approved here after the sale was taken up,
// is undone. If that fails it is reported with its NSU, and the sale goes all the same.
void VendaPdv::perdeVenda(const PerdaVenda& perda)
{
    for (const auto& l : std::as_const(m_linhas)) {
        if (l.okTef != QLatin1String("SIM") || perda.nsus.contains(l.nsu))
            continue;
        if (!m_s.desfazCobranca || !m_s.desfazCobranca(l))
            m_s.alerta(QStringLiteral("Não foi possível desfazer o pagamento já aprovado (NSU %1)").arg(l.nsu));
    }
    const QString motivo = perda.motivo;
    // Cleared in memory only. guarda is not called, because its delete could remove a kept row
    // that now belongs to the other station.
    m_itens.clear();
    m_linhas.clear();
    m_guardados.clear();
    m_fechando = false;
    m_qtde = 1;
    m_total = Decimal();
    m_codigo.clear();
    m_idCliente = 0;
    m_guardada = false;
    m_guardadaApagada = false;
    m_marca.renew();
    m_s.alerta(motivo);
}

// The text stored under the sale's mark. grava reads pedido and vales back from it, and
// possePerdida reads pedido, estacao and nsus, so a key renamed here must be renamed there as
// well.
QString VendaPdv::resultadoGravacao(int numPedido, const QList<int>& vales) const
{
    QJsonArray v;
    for (const int n : vales)
        v.append(n);
    QJsonArray nsus;
    for (const auto& l : m_linhas)
        if (l.okTef == QLatin1String("SIM"))
            nsus.append(l.nsu);
    return QString::fromUtf8(QJsonDocument(QJsonObject {{QStringLiteral("pedido"), numPedido},
                                                        {QStringLiteral("estacao"), m_estacao},
                                                        {QStringLiteral("vales"), v},
                                                        {QStringLiteral("nsus"), nsus}})
                                 .toJson(QJsonDocument::Compact));
}

// Stores the sale as it stands: lines and totals in one header row, items in a row each. False
// means another station holds the row; perdeVenda has then emptied both lists, and references into
// them are no longer valid.
bool VendaPdv::guarda()
{
    const Params u {{QStringLiteral("u"), m_s.idUsuario}, {QStringLiteral("v"), m_marca.id()}};
    // An empty sale has no kept row. The item rows are deleted only if the header delete found its
    // row, so the two go together or not at all.
    if (m_itens.isEmpty() && m_linhas.isEmpty()) {
        // Right after a save its transaction took the kept sale already; a sale another station holds stays.
        if (!m_guardadaApagada)
            executa(*m_s.conn, QStringLiteral("with v as (delete from pdv_venda_aberta where id_usuario = :u"
                                              "  and (id_venda = :v or id_venda is null) returning id_usuario)"
                                              " delete from pdv_venda_aberta_itens where id_usuario in (select id_usuario from v)"),
                    u);
        // Good for one skip, right after grava; a later empty sale has to delete its row again.
        m_guardadaApagada = false;
        m_guardada = false;
        m_guardados.clear();
        return true;
    }
    // Only the lines that differ from what is kept are written (a scan: its own), and those past the end go.
    QJsonArray itens;
    for (qsizetype i = 0; i < m_itens.size(); ++i) {
        const ItemVenda& it = m_itens.at(i);
        // Compared by position with what was last written. A third item sends only row 3. Removing
        // the first of three shifts the others, so rows 1 and 2 are sent again and row 3 falls to
        // the delete for positions past the end.
        if (i < m_guardados.size() && mesmaLinha(m_guardados.at(i), it))
            continue;
        // Amounts go as text, because a JSON number in Qt can be a double and would not hold each
        // decimal exactly. An item without a discount gets null, which retomaVendaAberta can tell
        // from a discount of zero.
        const QJsonObject item {{QStringLiteral("contador"), it.contador},
                                {QStringLiteral("id_produto"), it.idProduto},
                                {QStringLiteral("id_marca"), it.idMarca},
                                {QStringLiteral("descricao"), it.descricao},
                                {QStringLiteral("marca"), it.marca},
                                {QStringLiteral("qtde"), it.qtde.toString()},
                                {QStringLiteral("preco"), it.preco.toString()},
                                {QStringLiteral("total"), it.total.toString()},
                                {QStringLiteral("desconto"), it.desconto ? QJsonValue(it.desconto->toString()) : QJsonValue()}};
        // A pair of the position, counted from 1, and the item as JSON text; the statement below
        // takes it apart with e->>0 and e->>1.
        itens.append(QJsonArray {int(i + 1), QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact))});
    }
    // The voucher and cheque answers are not stored with the lines, since perguntaLinhas asks for
    // them again at each confirmation.
    QJsonArray linhasPg;
    for (const auto& l : m_linhas)
        linhasPg.append(QJsonObject {{QStringLiteral("id_modalidade"), l.idModalidade},
                                     {QStringLiteral("modalidade"), l.modalidade},
                                     {QStringLiteral("id_prazo"), l.idPrazo},
                                     {QStringLiteral("valor"), l.valor.toString()},
                                     {QStringLiteral("ok_tef"), l.okTef},
                                     {QStringLiteral("nsu"), l.nsu},
                                     {QStringLiteral("autorizacao"), l.autorizacao},
                                     {QStringLiteral("comprovante"), l.comprovante},
                                     {QStringLiteral("comprovante2"), l.comprovante2},
                                     {QStringLiteral("cnpj"), l.cnpj},
                                     {QStringLiteral("bandeira"), l.bandeira},
                                     {QStringLiteral("parcelas"), l.parcelas},
                                     {QStringLiteral("id_cliente_cartao"), l.idClienteCartao},
                                     {QStringLiteral("id_cliente_prazo"), l.idClientePrazo}});
    const QJsonObject o {{QStringLiteral("linhas"), linhasPg},
                         {QStringLiteral("total"), m_total.toString()},
                         {QStringLiteral("fechando"), m_fechando},
                         {QStringLiteral("taxa"), m_taxa.toString()},
                         {QStringLiteral("desconto"), m_desconto.toString()},
                         {QStringLiteral("perc_desconto"), m_percDesconto.toString()},
                         {QStringLiteral("id_cliente"), m_idCliente},
                         {QStringLiteral("documento"), m_documento},
                         {QStringLiteral("ultima_modalidade"), m_ultimaModalidade}};
    // Written only while the row is this station's (or nobody's): a sale taken up elsewhere is that station's to keep.
    const auto escrita = umaLinha(
        *m_s.conn,
        QStringLiteral("with v as (insert into pdv_venda_aberta (id_usuario, conteudo, atualizado, id_venda, estacao)"
                       "  values (:u, :c, current_timestamp, :v, :e)"
                       "  on conflict (id_usuario) do update set conteudo = excluded.conteudo, atualizado = current_timestamp,"
                       "  id_venda = excluded.id_venda, estacao = excluded.estacao"
                       "  where pdv_venda_aberta.estacao is null or pdv_venda_aberta.estacao = excluded.estacao"
                       "  returning id_usuario),"
                       " fora as (delete from pdv_venda_aberta_itens where id_usuario in (select id_usuario from v) and posicao > :n),"
                       " novos as (insert into pdv_venda_aberta_itens (id_usuario, posicao, conteudo)"
                       "  select v.id_usuario, (e->>0)::integer, e->>1 from v, json_array_elements(cast(:l as json)) e"
                       "  on conflict (id_usuario, posicao) do update set conteudo = excluded.conteudo)"
                       " select count(*) as n from v"),
        {{QStringLiteral("u"), m_s.idUsuario},
         {QStringLiteral("c"), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))},
         {QStringLiteral("v"), m_marca.id()},
         {QStringLiteral("e"), m_estacao},
         {QStringLiteral("n"), int(m_itens.size())},
         {QStringLiteral("l"), QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact))}});
    // v has a row only if the header was inserted or its station allowed the update. The item
    // writes depend on v, so a count of 0 means nothing was written. The fallback text covers a
    // row that has come back to this station between the two queries.
    if (rowInt(escrita, QStringLiteral("n")) == 0) {
        perdeVenda(possePerdida(*m_s.conn).value_or(PerdaVenda {QStringLiteral("Esta venda foi retomada em outra estação."), {}}));
        return false;
    }
    // Updated only after the write went through. If the statement throws, the old copy remains and
    // the next call sends the differing items again.
    m_guardados = m_itens;
    m_guardadaApagada = false;
    m_guardada = true;
    return true;
}

// Takes over the operator's kept sale and rebuilds it in memory; false when there is none. One
// update claims the row and reads it. A row without an id gets a new one, while an existing id is
// kept, because the mark must stay the same across stations for a finished save to be recognised.
bool VendaPdv::retomaVendaAberta()
{
    // Taken up, the kept sale is this station's: a save at the one that held it is refused from now on.
    const auto tomada = umaLinha(*m_s.conn,
                                 QStringLiteral("update pdv_venda_aberta set estacao = :e, id_venda = coalesce(id_venda, :v)"
                                                " where id_usuario = :u returning conteudo, id_venda"),
                                 {{QStringLiteral("u"), m_s.idUsuario}, {QStringLiteral("e"), m_estacao},
                                  {QStringLiteral("v"), platform::db::SaveMark().id()}});
    if (tomada.isEmpty())
        return false;
    m_marca = platform::db::SaveMark(rowText(tomada, "id_venda"));
    m_guardada = true;
    m_guardadaApagada = false;
    const QJsonObject o = QJsonDocument::fromJson(tomada.value(QStringLiteral("conteudo")).toUtf8()).object();
    // Cleared only once a row has been taken; when there is none, what is in memory stays as it
    // is.
    m_itens.clear();
    m_linhas.clear();
    m_guardados.clear();
    // The lines one row each; a sale kept before that has them in its header.
    QJsonArray guardados = o.value(QStringLiteral("itens")).toArray();
    const bool antigo = o.contains(QStringLiteral("itens"));
    if (!antigo)
        for (const auto& l : caixa::detalhe::linhas(*m_s.conn, QStringLiteral("select conteudo from pdv_venda_aberta_itens where id_usuario = :u"
                                                              " order by posicao"),
                                    {{QStringLiteral("u"), m_s.idUsuario}}))
            guardados.append(QJsonDocument::fromJson(l.value(QStringLiteral("conteudo")).toUtf8()).object());
    for (const auto& e : std::as_const(guardados)) {
        const QJsonObject i = e.toObject();
        ItemVenda it;
        it.contador = i.value(QStringLiteral("contador")).toInt();
        it.idProduto = i.value(QStringLiteral("id_produto")).toInt();
        it.idMarca = i.value(QStringLiteral("id_marca")).toInt();
        it.descricao = i.value(QStringLiteral("descricao")).toString();
        it.marca = i.value(QStringLiteral("marca")).toString();
        it.qtde = rowDecimal(i.value(QStringLiteral("qtde")));
        it.preco = rowDecimal(i.value(QStringLiteral("preco")));
        it.total = rowDecimal(i.value(QStringLiteral("total")));
        // Null was stored for an item without a discount, and it comes back without one rather
        // than with a zero.
        if (i.value(QStringLiteral("desconto")).isString())
            it.desconto = rowDecimal(i.value(QStringLiteral("desconto")));
        m_itens.append(it);
    }
    for (const auto& e : o.value(QStringLiteral("linhas")).toArray()) {
        const QJsonObject j = e.toObject();
        LinhaPdv l;
        l.idModalidade = j.value(QStringLiteral("id_modalidade")).toInt();
        l.modalidade = j.value(QStringLiteral("modalidade")).toString();
        l.idPrazo = j.value(QStringLiteral("id_prazo")).toInt();
        l.valor = rowDecimal(j.value(QStringLiteral("valor")));
        l.okTef = j.value(QStringLiteral("ok_tef")).toString();
        l.nsu = j.value(QStringLiteral("nsu")).toString();
        l.autorizacao = j.value(QStringLiteral("autorizacao")).toString();
        l.comprovante = j.value(QStringLiteral("comprovante")).toString();
        l.comprovante2 = j.value(QStringLiteral("comprovante2")).toString();
        l.cnpj = j.value(QStringLiteral("cnpj")).toString();
        l.bandeira = j.value(QStringLiteral("bandeira")).toString();
        l.parcelas = j.value(QStringLiteral("parcelas")).toInt();
        l.idClienteCartao = j.value(QStringLiteral("id_cliente_cartao")).toInt();
        l.idClientePrazo = j.value(QStringLiteral("id_cliente_prazo")).toInt();
        m_linhas.append(l);
    }
    // Taken as stored and not worked out again, so a fee set by hand comes back as it was.
    m_total = rowDecimal(o.value(QStringLiteral("total")));
    m_fechando = o.value(QStringLiteral("fechando")).toBool();
    m_taxa = rowDecimal(o.value(QStringLiteral("taxa")));
    m_desconto = rowDecimal(o.value(QStringLiteral("desconto")));
    m_percDesconto = rowDecimal(o.value(QStringLiteral("perc_desconto")));
    m_idCliente = o.value(QStringLiteral("id_cliente")).toInt();
    m_documento = o.value(QStringLiteral("documento")).toString();
    m_ultimaModalidade = o.value(QStringLiteral("ultima_modalidade")).toInt();
    // A quantity typed with F5 is not kept with the sale, so the next item starts at 1.
    m_qtde = 1;
    // For a sale with its items in the header m_guardados stays empty. The next guarda then finds
    // no item written yet, gives each its own row and replaces the header with one that has no
    // items in it.
    if (!antigo)
        m_guardados = m_itens;
    return true;
}

// Takes the sale up before cancelling it, because cancelaVenda needs its lines in memory to undo
// the approved charges. True also when nothing was kept; on false the sale stays taken up here,
// with the charge that could not be undone.
bool VendaPdv::descartaVendaAberta()
{
    if (!retomaVendaAberta())
        return true;
    return cancelaVenda();
}

} // namespace kiv::sales::pdv
