// The point-of-sale windows opened through the program's registry and rights on a real
// PostgreSQL, driven by key scripts: sales by barcode and scale label, the quick product
// registration, the item discount and its release, the closing in cash and as a credit sale, and
// a failed save that leaves nothing behind.
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "devices/TZUDaBAL.h"
#include "devices/testing/TerminalFalso.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/testing/PgTestServer.h"
#include "sales/pdv/ui/tests/ProgramaPdv.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/ui/TfrmLoading.h"

#include "platform/ui/UnhandledError.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace kiv;
using namespace kiv::sales::pdv;
using namespace kiv::sales::pdv::ui;
using platform::ui::DialogButton;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using kiv::sales::pdv::testing::ProgramaPdv;

void teclas(TfrmPDV& w, const QString& texto)
{
    for (const QChar c : texto)
        w.tecla(0, Qt::NoModifier, QString(c));
}

void entra(TfrmPDV& w, const QString& codigo)
{
    teclas(w, codigo);
    w.tecla(Qt::Key_Return, Qt::NoModifier);
}

// Runs `acao` on the next modal window of type W that opens, from inside its event loop.
template <typename W>
void quandoAbrir(const std::function<void(W&)>& acao)
{
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, acao] {
        if (auto* w = dynamic_cast<W*>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            acao(*w);
        }
    });
    t->start();
}

int indice(QComboBox* c, const char* texto) { return c->findText(QString::fromUtf8(texto)); }

TEST(JanelasPdv, VendaPorCodigoEEtiquetaFechadaEmDinheiroComTroco)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("Caixa Livre"));
    EXPECT_EQ(w.Label14->text(), QStringLiteral("Desconectado"));
    EXPECT_TRUE(w.Label11->text().startsWith(QLatin1String("Caixa aberto em: ")));
    EXPECT_EQ(w.Label10->text(), QStringLiteral("ANA"));
    EXPECT_FALSE(w.lbl3->text().isEmpty());

    // Either form of the barcode finds the product; a label 2 005678 01250 3 brings 12,50 of QUEIJO.
    entra(w, QStringLiteral("0007891000"));
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("PARAFUSO"));
    entra(w, QStringLiteral("2005678012503"));
    ASSERT_EQ(w.venda().itens().size(), 2);
    EXPECT_EQ(w.venda().itens().at(1).qtde, platform::Decimal::parse(u"0.312"));   // 12,50 / 40 half to even
    EXPECT_EQ(w.edtTotal_Item->text(), QStringLiteral("12,48"));
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("77,48"));
    EXPECT_EQ(w.dbgrd1->rowCount(), 2);
    // The basket is kept while it is open.
    EXPECT_NE(p.v("select conteudo from pdv_venda_aberta where id_usuario = 1"), QString());

    p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?"
    bool vista = false;
    quandoAbrir<TfrmPdv_Fecha_Venda>([&vista](TfrmPdv_Fecha_Venda& f) {
        vista = true;
        EXPECT_EQ(f.edt1->text(), QStringLiteral("77,48"));
        EXPECT_EQ(f.dblkcbb3->currentText(), QStringLiteral("JOAO"));
        EXPECT_FALSE(f.btn1->isEnabled());
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "DINHEIRO"));
        f.Edit5->setText(QStringLiteral("100,00"));
        f.adiciona();   // covers the amount: the confirmation starts by itself
    });
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    EXPECT_TRUE(vista);
    EXPECT_FALSE(p.dialogs.pending());

    EXPECT_EQ(p.v("select count(*) from pedidos where origem = 'PDV'"), QStringLiteral("1"));
    EXPECT_EQ(p.v("select total_bruto || ' ' || total_liquido || ' ' || codigo_vendedor || ' ' || codigo_cliente from pedidos"),
              QStringLiteral("77.48 77.48 3 1"));
    EXPECT_EQ(p.v("select string_agg(id_produto || ':' || quantidade::float8 || ':' || total, ' ' order by item_pedido) from itens_pedido"),
              QStringLiteral("10:1:65.00 20:0.312:12.48"));
    EXPECT_EQ(p.v("select total || ' ' || total_recebido || ' ' || troco || ' ' || id_modalidade_troco from caixa"
                  " where tipo_registro = 'VENDA'"),
              QStringLiteral("77.48 100.00 22.52 1"));
    EXPECT_EQ(p.v("select string_agg(m.valor::text, ' ') from caixa_modalidades m join caixa c using (id_caixa)"
                  " where c.tipo_registro = 'VENDA'"),
              QStringLiteral("100.00"));
    EXPECT_EQ(p.v("select estoque::float8 from estoque where codigo = 20"), QStringLiteral("9.688"));
    EXPECT_EQ(p.v("select count(*) from pdv_venda_aberta"), QStringLiteral("0"));
    // Off line: the plain receipt instead of the NFC-e; the screen is free again.
    EXPECT_EQ(p.previas, 1);
    EXPECT_EQ(p.v("select count(*) from nf_saida"), QStringLiteral("0"));
    EXPECT_TRUE(w.venda().itens().isEmpty());
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("Caixa Livre"));
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("0,00"));
}

// No printer for the receipt: the sale is saved, the cashier is told and offered the PDF, which goes to the
// documents folder of the settings (the program folder may be another account's), the closing window closes and
// the screen is free, taking the next sale's keys without a click; no unexpected error.
TEST(JanelasPdv, VendaSemImpressoraOfereceOPdf)
{
    ProgramaPdv p;
    const QString documentos = p.banco.dir.filePath(QStringLiteral("documentos")) + QLatin1Char('/');
    {
        QFile ini(p.banco.dir.path() + QStringLiteral("/conf.ini"));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray conf = ini.readAll();
        ini.close();
        conf.replace("PREVIEW=0", "PREVIEW=1\r\nIMPRESSORA=BOBINA_INEXISTENTE");
        conf.append("[GERAL]\r\nCAMINHO_DFE=" + documentos.toUtf8() + "\r\n");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(conf);
    }
    kiv::shell::ui::TfrmLoading carregando;
    p.loading = &carregando;
    QStringList erros;
    platform::ui::setUnhandledErrorHandler([&erros](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    TfrmPDV& w = p.pdv();
    entra(w, QStringLiteral("0007891000"));
    p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?"
    p.dialogs.answer(DialogButton::Ok);   // the PDF
    bool fechou = false;
    quandoAbrir<TfrmPdv_Fecha_Venda>([](TfrmPdv_Fecha_Venda& f) {
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "DINHEIRO"));
        f.Edit5->setText(QStringLiteral("100,00"));
        f.adiciona();
    });
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    fechou = QApplication::activeModalWidget() == nullptr;
    platform::ui::setUnhandledErrorHandler({});
    EXPECT_TRUE(fechou);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    const QString ped = p.v("select num_pedido from pedidos where origem = 'PDV'");
    ASSERT_FALSE(ped.isEmpty());
    const QStringList textos = p.dialogs.texts();
    const QString pergunta = QStringLiteral("Venda %1 gravada, mas o comprovante não foi impresso: "
                                            "Impressora \"BOBINA_INEXISTENTE\" não encontrada\n"
                                            "Deseja salvar o comprovante em PDF? Ele pode ser reimpresso depois em Visualiza caixas > Reimprime.")
                                 .arg(ped);
    EXPECT_TRUE(textos.contains(pergunta)) << textos.join(u'\n').toStdString();
    const QString pdf = QDir(documentos).filePath(QStringLiteral("comprovantes/comprovante_%1.pdf").arg(ped));
    EXPECT_EQ(textos.last(), QStringLiteral("Comprovante salvo em ") + pdf);
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(5) == "%PDF-");
    for (const QString& t : textos)
        EXPECT_FALSE(t.contains(QStringLiteral("inesperado"))) << t.toStdString();
    EXPECT_TRUE(w.venda().itens().isEmpty());
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("Caixa Livre"));
    // The next sale by keys alone, to whatever holds the focus.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &w);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << "no window takes the keys";
    EXPECT_EQ(foco->window(), &w);
    QTest::keyClicks(foco, QStringLiteral("0007891000"));
    QTest::keyClick(foco, Qt::Key_Return);
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("PARAFUSO"));
    EXPECT_EQ(w.venda().itens().size(), 1);
}

// The user's seller made inactive at another station after the PDV opened: F11 says so and opens no closing.
TEST(JanelasPdv, VendedorPadraoForaDaLista)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    entra(w, QStringLiteral("0007891000"));
    p.banco.sql("update vendedores set ativo = 'NAO'");
    bool abriu = false;
    QTimer vigia;
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&abriu] {
        if (auto* f = dynamic_cast<TfrmPdv_Fecha_Venda*>(QApplication::activeModalWidget())) {
            abriu = true;
            f->reject();
        }
    });
    vigia.start();
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    vigia.stop();
    EXPECT_FALSE(abriu);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("O vendedor ligado ao usuário não está ativo. Ligue-o em Arquivos > Cadastros > Vendedores, campo \"Nome Usuário\"."));
    EXPECT_EQ(w.venda().itens().size(), 1);
}

TEST(JanelasPdv, MapaDeTeclas)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    p.dialogs.clear();
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Nenhuma venda iniciada"));
    // Ctrl+F2 is F2: the register is open already.
    w.tecla(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("O caixa já está aberto"));
    // F5 with 1.5: the next item takes 1,5.
    p.dialogs.answerInput(QStringLiteral("1.5"));
    w.tecla(Qt::Key_F5, Qt::NoModifier);
    entra(w, QStringLiteral("789200"));
    ASSERT_EQ(w.venda().itens().size(), 1);
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("15,00"));
    entra(w, QStringLiteral("7891000"));
    entra(w, QStringLiteral("7891000"));
    // A code with a letter never reaches the code; an unknown one is "Produto não encontrado".
    teclas(w, QStringLiteral("12A3"));
    EXPECT_EQ(w.edtCodigo->text(), QStringLiteral("123"));
    w.tecla(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Produto não encontrado"));
    // F4 with 0 does nothing; F4 on item 2 of 3 leaves 1 and 2.
    p.dialogs.answerInput(QStringLiteral("0"));
    w.tecla(Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(w.venda().itens().size(), 3);
    p.dialogs.answerInput(QStringLiteral("2"));
    w.tecla(Qt::Key_F4, Qt::NoModifier);
    ASSERT_EQ(w.venda().itens().size(), 2);
    EXPECT_EQ(w.venda().itens().at(1).contador, 2);
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("80,00"));
    EXPECT_EQ(w.dbgrd1->rowCount(), 2);
    // Cash entries and the closing wait for the sale.
    w.tecla(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Não é possível fazer lançamento durante venda."));
    w.tecla(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Caixa não pode ser fechado com venda em aberto."));
    // Ctrl+F11 toggles the fiscal switch while the company may sell without a note.
    w.tecla(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(w.Label14->text(), QStringLiteral("Conectado"));
    w.tecla(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(w.Label14->text(), QStringLiteral("Desconectado"));
    p.banco.sql("update empresa set vende_sem_nota = 'NAO'");
    w.tecla(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_EQ(w.Label14->text(), QStringLiteral("Desconectado"));
    // Ctrl+N: the program's NFC-e screen, modally.
    QString aberta;
    QTimer::singleShot(0, [&aberta] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            aberta = QString::fromLatin1(m->metaObject()->className());
            m->close();
        }
    });
    w.tecla(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(aberta.endsWith(QLatin1String("TfrmNfce"))) << aberta.toStdString();
    // F8 answered OK cancels the sale; Esc answered Cancel keeps the screen.
    p.dialogs.answer(DialogButton::Ok);
    w.tecla(Qt::Key_F8, Qt::NoModifier);
    EXPECT_TRUE(w.venda().itens().isEmpty());
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("Caixa Livre"));
    p.dialogs.answer(DialogButton::Cancel);
    w.tecla(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Deseja fechar o PDV?"));
    EXPECT_FALSE(p.dialogs.pending());
}

TEST(JanelasPdv, CadastroRapidoRecusaCodigoRepetidoEVendeONovo)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    p.dialogs.clear();
    QStringList recusas;
    quandoAbrir<TfrmPDV_Cad_Produtos>([&p, &recusas](TfrmPDV_Cad_Produtos& c) {
        c.edt2->setText(QStringLiteral("CANETA AZUL"));
        c.edt3->setText(QStringLiteral("2,50"));
        // The same digits with leading zeros are the same code for the sale screen.
        for (const char* repetido : {"7891000", "0007891000"}) {
            c.edt1->setText(QString::fromLatin1(repetido));
            c.grava();
            recusas << p.dialogs.last().text;
        }
        c.edt1->setText(QStringLiteral("123456789"));
        c.edt3->setText(QStringLiteral("dois"));
        c.grava();
        recusas << p.dialogs.last().text;
        c.edt3->setText(QStringLiteral("2,50"));
        c.grava();
        if (c.isVisible()) {
            ADD_FAILURE() << p.dialogs.last().text.toStdString();
            c.cancela();
        }
    });
    w.tecla(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(recusas, (QStringList {QStringLiteral("Código de barras informado já existe cadastrado"),
                                     QStringLiteral("Código de barras informado já existe cadastrado"),
                                     QStringLiteral("Valor inválido")}));
    // The next free numeric code (after "7"), the "DIVERSOS" stock row and the barcode, all at once.
    EXPECT_EQ(p.v("select codigo_produto || ' ' || descricao || ' ' || btrim(descricao_reduzida) from produtos where id_produto > 100"),
              QStringLiteral("8 CANETA AZUL CANETA AZUL"));
    EXPECT_EQ(p.v("select btrim(m.marca) || ' ' || e.preco_varejo::numeric(15,2) || ' ' || e.ativo || ' ' || b.codigo_barras from estoque e"
                  " join marca m on m.codigo = e.codigo_marca join produtos_codigo_barras b on b.id_produto = e.codigo"
                  " where e.codigo > 100"),
              QStringLiteral("DIVERSOS 2.50 SIM 123456789"));
    EXPECT_EQ(p.v("select count(*) from produtos"), QStringLiteral("4"));
    // The barcode goes on as the code: the new product is sold.
    ASSERT_EQ(w.venda().itens().size(), 1);
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("CANETA AZUL"));
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("2,50"));
}

TEST(JanelasPdv, DescontoDeItemComLiberacao)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    p.dialogs.answerInput(QStringLiteral("2"));
    w.tecla(Qt::Key_F5, Qt::NoModifier);
    entra(w, QStringLiteral("789200"));
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("20,00"));
    // "Valor" 1,50 on 10,00 × 2: 8,50 a unit, 17,00, 15 %.
    quandoAbrir<TfrmPdv_Desconto>([](TfrmPdv_Desconto& d) {
        d.cbb1->setCurrentIndex(0);
        d.edt1->setText(QStringLiteral("10,00"));
        EXPECT_FALSE(d.saiDesconto());
        d.edt1->setText(QStringLiteral("1,50"));
        EXPECT_TRUE(d.saiDesconto());
        EXPECT_EQ(d.edt3->text(), QStringLiteral("8,50"));
        d.confirma();
    });
    w.tecla(Qt::Key_F6, Qt::NoModifier);
    const auto& it = w.venda().itens().at(0);
    EXPECT_EQ(it.total, platform::Decimal(17));
    EXPECT_EQ(it.desconto, platform::Decimal(15));
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("17,00"));
    EXPECT_TRUE(p.dialogs.texts().contains(QStringLiteral("Atenção desconto não pode ser maior que valor do item")));
    // "Zerar Desconto" gives the item back its whole price.
    quandoAbrir<TfrmPdv_Desconto>([](TfrmPdv_Desconto& d) { d.zera(); });
    w.tecla(Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("20,00"));
    // Without the right "master" of P0100 the supervisor is asked; nobody releases: no dialog opens.
    p.banco.sql("update acesso set master = 'NAO' where programa = 'P0100'");
    p.banco.abreAcessos();
    w.tecla(Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(p.liberacoesPedidas, QStringList {QStringLiteral("P0100/master")});
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("20,00"));
}

// The grid as the screen shows it, painted scan by scan, against the grid painted whole now.
void gradeNaTelaIgualARepintada(TfrmPDV& w, int scan)
{
    QApplication::processEvents();
    QWidget* area = w.dbgrd1->viewport();
    const QImage tela = w.screen()->grabWindow(w.winId()).toImage();
    const QImage mostrada = tela.copy(QRect(area->mapTo(&w, QPoint()), area->size())).convertToFormat(QImage::Format_RGB32);
    const QImage repintada = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(mostrada == repintada) << "after scan " << scan;
}

// A sale of a hundred scans with quantities typed, lines removed and discounts given: the grid, which
// rewrites only the rows that changed and paints its cells' text laid out once, shows what a grid rebuilt
// from the sale shows, in its texts and, painted scan by scan, on the screen.
TEST(JanelasPdv, AGradeDeUmaVendaLongaEIgualAReconstruida)
{
    ProgramaPdv p;
    p.banco.sql("update estoque set estoque = 100000");
    TfrmPDV& w = p.pdv();
    const QString codigos[] = {QStringLiteral("789200"), QStringLiteral("7891000")};
    for (int n = 1; n <= 100; ++n) {
        // the screen painted after most scans, as a counter sees it; some scans come before it is
        if (n % 3 != 0)
            QApplication::processEvents();
        if (n == 5 || n == 12 || n == 33 || n == 77)
            gradeNaTelaIgualARepintada(w, n);
        if (n % 7 == 0) {
            p.dialogs.answerInput(QString::number(1 + n % 4));
            w.tecla(Qt::Key_F5, Qt::NoModifier);
        }
        entra(w, codigos[n % 2]);
        if (n % 11 == 0) {
            // a line in the middle goes: the ones after it are numbered again
            p.dialogs.answerInput(QString::number(1 + (n * 5) % w.venda().itens().size()));
            w.tecla(Qt::Key_F4, Qt::NoModifier);
        }
        if (n % 13 == 0) {
            quandoAbrir<TfrmPdv_Desconto>([](TfrmPdv_Desconto& d) {
                d.cbb1->setCurrentIndex(0);
                d.edt1->setText(QStringLiteral("1,00"));
                EXPECT_TRUE(d.saiDesconto());
                d.confirma();
            });
            w.tecla(Qt::Key_F6, Qt::NoModifier);
        }
    }
    const auto& itens = w.venda().itens();
    ASSERT_EQ(itens.size(), 100 - 100 / 11);
    ASSERT_TRUE(std::any_of(itens.begin(), itens.end(), [](const ItemVenda& i) { return i.desconto.has_value(); }));
    ASSERT_EQ(w.dbgrd1->rowCount(), static_cast<int>(itens.size()));
    for (int i = 0; i < itens.size(); ++i) {
        const QStringList esperado = TfrmPDV::linhaGrade(itens.at(i));
        QStringList mostrado;
        for (int c = 0; c < esperado.size(); ++c)
            mostrado << (w.dbgrd1->item(i, c) ? w.dbgrd1->item(i, c)->text() : QStringLiteral("(vazia)"));
        EXPECT_EQ(mostrado, esperado) << "row " << i;
    }
    gradeNaTelaIgualARepintada(w, 100);
    // The sale dropped, the grid is empty and a new sale starts from its first row.
    ASSERT_TRUE(w.venda().cancelaVenda());
    entra(w, codigos[0]);
    ASSERT_EQ(w.dbgrd1->rowCount(), 1);
    EXPECT_EQ(w.dbgrd1->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w.dbgrd1->item(0, 1)->text(), itens.at(0).descricao);
}

// The six big fields, whose frame is drawn from a picture kept per size and state, look as the style draws them,
// before and after a scan, enabled or not.
TEST(JanelasPdv, OsMostradoresSaoComoOEstiloOsDesenha)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    auto confere = [&w](const char* quando) {
        QApplication::processEvents();
        for (QLineEdit* campo : {w.edtDescricao, w.edtCodigo, w.edtPreco_Un, w.edtQtde, w.edtTotal_Item, w.edtTotal_Venda}) {
            const QImage guardada = campo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QStyle* propria = campo->style();
            EXPECT_NE(propria, QApplication::style());
            campo->setStyle(QApplication::style());
            const QImage estilo = campo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            campo->setStyle(propria);
            ASSERT_EQ(guardada.size(), estilo.size());
            int maior = 0;
            for (int y = 0; y < estilo.height(); ++y)
                for (int x = 0; x < estilo.width(); ++x) {
                    const QRgb a = guardada.pixel(x, y);
                    const QRgb b = estilo.pixel(x, y);
                    maior = std::max({maior, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            // the picture is the style's own drawing, blended once more: a level of rounding at its edges at most
            EXPECT_LE(maior, 1) << quando << ": " << campo->text().toStdString();
        }
    };
    confere("empty sale");
    entra(w, QStringLiteral("789200"));
    confere("after a scan");
    w.edtCodigo->setEnabled(true);
    confere("code field enabled");
}

TEST(JanelasPdv, VendaAPrazoComTitulosEDescontoTotal)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    entra(w, QStringLiteral("7891000"));
    entra(w, QStringLiteral("7891000"));   // 130,00
    p.dialogs.answer(DialogButton::Ok);    // "Confirma o lançamento?"
    QStringList erros;
    quandoAbrir<TfrmPdv_Fecha_Venda>([&p, &erros](TfrmPdv_Fecha_Venda& f) {
        // F6: a total discount of 30,00 leaves 100,00 to pay.
        quandoAbrir<TfrmPdv_DescontoTotal>([](TfrmPdv_DescontoTotal& d) {
            d.cbb1->setCurrentIndex(0);
            d.edt1->setText(QStringLiteral("30,00"));
            d.confirma();
        });
        f.descontoTotal();
        EXPECT_EQ(f.edt1->text(), QStringLiteral("100,00"));
        EXPECT_EQ(f.Edit5->text(), QStringLiteral("100,00"));
        // Over the limit first (1000,00), then the 100,00 on three instalments.
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "CREDIARIO"));
        f.Edit5->setText(QStringLiteral("1000,01"));
        quandoAbrir<TfrmPdv_Fecha_Venda_prazo>([&p, &erros](TfrmPdv_Fecha_Venda_prazo& z) {
            z.dblkcbb1->setCurrentIndex(z.dblkcbb1->findData(5));
            z.escolheCliente();
            z.dblkcbbcondicao->setCurrentIndex(indice(z.dblkcbbcondicao, "3X"));
            z.confirma();
            erros << p.dialogs.last().title + QLatin1Char('/') + p.dialogs.last().text;
            z.cancela();
        });
        f.adiciona();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.dbgrd1->rowCount(), 0);
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "CREDIARIO"));
        f.Edit5->setText(QStringLiteral("100,00"));
        quandoAbrir<TfrmPdv_Fecha_Venda_prazo>([](TfrmPdv_Fecha_Venda_prazo& z) {
            z.dblkcbb1->setCurrentIndex(z.dblkcbb1->findData(5));
            z.escolheCliente();
            z.dblkcbbcondicao->setCurrentIndex(indice(z.dblkcbbcondicao, "3X"));
            z.confirma();
        });
        f.adiciona();
    });
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    EXPECT_EQ(erros, QStringList {QStringLiteral("Erro/Valor do pedido ultrapassou limite de crédito")});
    EXPECT_EQ(p.v("select codigo_cliente || ' ' || codigo_cond_pag || ' ' || desconto || ' ' || total_liquido from pedidos"),
              QStringLiteral("5 3 30.00 100.00"));
    // 33,34 + 33,33 + 33,33, the first due 30 + 30 days from today.
    EXPECT_EQ(p.v("select string_agg(titulo || '=' || valor || '@' || (data_vencimento - current_date), ' ' order by titulo)"
                  " from contas_receber"),
              QStringLiteral("%1-001/003=33.34@60 %1-002/003=33.33@90 %1-003/003=33.33@120")
                  .arg(p.v("select lpad(num_pedido::text, 9, '0') from pedidos")));
    EXPECT_EQ(p.v("select total || ' ' || total_recebido || ' ' || coalesce(troco, 0) from caixa where tipo_registro = 'VENDA'"),
              QStringLiteral("100.00 100.00 0"));
    EXPECT_TRUE(w.venda().itens().isEmpty());
}

// F3: the look-up finds by part of the description in any case and its row is sold; "Cancelar"
// adds nothing. F10: the code is padded to six digits; without a scale the reading says so.
TEST(JanelasPdv, PesquisaDeProdutoEBalanca)
{
    ProgramaPdv p;
    p.banco.sql("update produtos set descricao = 'PARAFUSO SEXTAVADO' where id_produto = 10;"
                "update estoque set codigo_fabrica = 'XPARAFUSO' where codigo = 40");
    TfrmPDV& w = p.pdv();
    int achados = 0;
    quandoAbrir<TfrmPdv_Consulta_Produto>([&achados](TfrmPdv_Consulta_Produto& c) {
        c.edt1->setText(QStringLiteral("parafuso"));
        achados = c.dbgrd1->rowCount();
        // Ordered by description: LAPIS (by its factory code), then PARAFUSO SEXTAVADO.
        EXPECT_EQ(c.dbgrd1->item(0, 1)->text(), QStringLiteral("LAPIS"));
        c.dbgrd1->setCurrentCell(1, 0);
        c.btnSelecionar->click();
    });
    w.tecla(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(achados, 2);
    ASSERT_EQ(w.venda().itens().size(), 1);
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("PARAFUSO SEXTAVADO"));
    quandoAbrir<TfrmPdv_Consulta_Produto>([](TfrmPdv_Consulta_Produto& c) {
        c.edt1->setText(QStringLiteral("QUEIJO"));
        c.btnCancelar->click();
    });
    w.tecla(Qt::Key_F3, Qt::NoModifier);
    EXPECT_EQ(w.venda().itens().size(), 1);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Produto não encontrado"));

    QStringList avisos;
    quandoAbrir<TfrmPdv_Balanca>([&p, &avisos](TfrmPdv_Balanca& b) {
        b.edt1->setText(QStringLiteral("9999"));
        b.ok();
        avisos << p.dialogs.last().text << b.edt1->text();
        b.edt1->setText(QStringLiteral("5678"));   // the barcode 005678
        b.ok();
        avisos << p.dialogs.last().text;
        EXPECT_TRUE(b.isVisible());
        b.cancela();
    });
    w.tecla(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(avisos, (QStringList {QStringLiteral("Produto não encontrado"), QString(),
                                    QStringLiteral("Esta tela não está disponível nesta versão do sistema.")}));
    EXPECT_EQ(w.venda().itens().size(), 1);
    EXPECT_EQ(w.venda().qtdePendente(), platform::Decimal(1));
}

// F10 with the program's scale, as the start-up configures it: a Toledo scale on a serial line.
TEST(JanelasPdv, BalancaDoPrograma)
{
    ProgramaPdv p;
    devices::testing::TerminalFalso balanca;
    shell::ComponentesPrograma componentes;
    devices::TZUDaBAL& bal = *componentes.ZUDaBAL1;
    bal.setModelo(devices::TZUDaBALModelo::balToledo);
    bal.setPorta(balanca.porta());
    bal.Device().Dorme = balanca.pausa();
    bal.Ativar();
    p.contexto->componentes = &componentes;
    TfrmPDV& w = p.pdv();

    // Unstable, an empty plate and a reply without a weight are each refused with their text; then a weight.
    balanca.roteiro({{QByteArray("\x02" "+III,III\x03")}, {QByteArray("\x02" "000000\x03")},
                     {QByteArray("\x02" "\xFF\xFE\x03")}, {QByteArray("\x02" "000750\x03")}});
    QStringList avisos;
    quandoAbrir<TfrmPdv_Balanca>([&p, &avisos](TfrmPdv_Balanca& b) {
        b.edt1->setText(QStringLiteral("5678"));
        for (int i = 0; i < 3; ++i) {
            b.ok();  // said so, the window stays
            avisos << p.dialogs.last().text;
            EXPECT_TRUE(b.isVisible());
        }
        b.ok();
    });
    w.tecla(Qt::Key_F10, Qt::NoModifier);
    EXPECT_EQ(avisos, (QStringList {QStringLiteral("Peso instável"), QStringLiteral("Peso zero: coloque o produto na balança"),
                                    QStringLiteral("A balança respondeu sem um peso legível")}));
    EXPECT_EQ(balanca.todoRecebido(), QByteArray("\x05\x05\x05\x05"));
    ASSERT_EQ(w.venda().itens().size(), 1);
    EXPECT_EQ(w.venda().itens().first().qtde, platform::Decimal::parse(u"0.75"));
    EXPECT_EQ(w.venda().itens().first().total, platform::Decimal::parse(u"30"));
}

// A register left open since yesterday: the labels say so, F2 refuses, and a sale starts only
// after the 23-hour question (Yes/No with a warning) is answered "Sim".
TEST(JanelasPdv, CaixaDoDiaAnterior)
{
    ProgramaPdv p;
    p.banco.sql("update caixa set data = current_date - 1, hora_abertura = '00:00:01'");
    TfrmPDV& w = p.pdv();
    EXPECT_TRUE(w.Label11->text().startsWith(QStringLiteral("Caixa não foi fechado em: "))) << w.Label11->text().toStdString();
    EXPECT_EQ(w.Label12->text(), QString());
    w.tecla(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("O caixa não foi fechado no dia anterior"));
    p.dialogs.answer(DialogButton::No);
    entra(w, QStringLiteral("7891000"));
    const auto& pergunta = p.dialogs.last();
    EXPECT_EQ(pergunta.text, QStringLiteral("Caixa atual aberto a mais de 23 horas, deseja continuar com o mesmo caixa?"));
    EXPECT_EQ(pergunta.title, QStringLiteral("Alerta"));
    EXPECT_EQ(pergunta.icon, platform::ui::MessageIcon::Warning);
    // "Não" ends the key there: nothing added, the code still typed.
    EXPECT_TRUE(w.venda().itens().isEmpty());
    EXPECT_EQ(w.edtCodigo->text(), QStringLiteral("7891000"));
    p.dialogs.answer(DialogButton::Yes);
    w.tecla(Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(w.venda().itens().size(), 1);
    // With a sale running the question is not asked again.
    entra(w, QStringLiteral("7891000"));
    EXPECT_EQ(w.venda().itens().size(), 2);
    EXPECT_FALSE(p.dialogs.pending());
}

// F7, F12 and F2 open the cash windows when their checks pass; F12 warns of more than three
// invoices with errors and still opens the closing.
TEST(JanelasPdv, JanelasDoCaixa)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    QStringList abertas;
    quandoAbrir<sales::caixa::ui::TfrmCaixa_Lancamentos>([&abertas](sales::caixa::ui::TfrmCaixa_Lancamentos& l) {
        abertas << QStringLiteral("lancamentos");
        l.reject();
    });
    w.tecla(Qt::Key_F7, Qt::NoModifier);
    p.banco.sql("insert into nf_saida_envios (status) values ('ERRO'), ('ERRO'), ('ERRO'), ('AUTORIZADA')");
    quandoAbrir<sales::caixa::ui::TfrmCaixa_Fecha>([&abertas](sales::caixa::ui::TfrmCaixa_Fecha& f) {
        abertas << QStringLiteral("fecha");
        f.reject();
    });
    w.tecla(Qt::Key_F12, Qt::NoModifier);
    EXPECT_FALSE(p.dialogs.texts().join(QLatin1Char('|')).contains(QStringLiteral("notas com erro")));
    p.banco.sql("insert into nf_saida_envios (status) values ('ERRO')");
    quandoAbrir<sales::caixa::ui::TfrmCaixa_Fecha>([&abertas](sales::caixa::ui::TfrmCaixa_Fecha& f) {
        abertas << QStringLiteral("fecha");
        f.reject();
    });
    w.tecla(Qt::Key_F12, Qt::NoModifier);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Existem 4 notas com erro, corrija os erros antes de continuar"));
    // A closed register: the label says so, Enter refuses, F2 opens the opening.
    p.banco.sql("update caixa set hora_fechamento = '18:00'");
    const QString caixas = p.v("select count(*) from caixa");
    quandoAbrir<sales::caixa::ui::TfrmCaixa_abertura>([&abertas, &p](sales::caixa::ui::TfrmCaixa_abertura& a) {
        abertas << QStringLiteral("abertura");
        // A change that is not a number is refused with nothing written, Enter in the box as the button.
        a.edt1->setText(QStringLiteral("senha"));
        a.edt2->setText(QStringLiteral("dez"));
        Q_EMIT a.edt2->returnPressed();
        EXPECT_EQ(p.dialogs.last().title, QStringLiteral("Alerta"));
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Valor inválido"));
        EXPECT_TRUE(a.isVisible());
        // Esc asks first; "Cancelar" keeps the window.
        p.dialogs.answer(DialogButton::Cancel);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&a, &esc);
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Deseja cancelar?"));
        EXPECT_TRUE(a.isVisible());
        p.dialogs.answer(DialogButton::Ok);
        QApplication::sendEvent(&a, &esc);
        EXPECT_FALSE(a.isVisible());
    });
    w.tecla(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(p.v("select count(*) from caixa"), caixas);
    EXPECT_EQ(w.Label11->text(), QStringLiteral("Caixa fechado"));
    entra(w, QStringLiteral("7891000"));
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Caixa não está aberto"));
    EXPECT_TRUE(w.venda().itens().isEmpty());
    EXPECT_EQ(abertas, (QStringList {QStringLiteral("lancamentos"), QStringLiteral("fecha"), QStringLiteral("fecha"),
                                     QStringLiteral("abertura")}));
}

// A 10 % fee on a sale of 50,00: 55,00 to pay; F2 and F6 refused once a line exists; the document
// checked; the fee's own cash rows.
TEST(JanelasPdv, FechamentoComTaxaDeServicoEDocumento)
{
    ProgramaPdv p;
    p.banco.sql("update empresa set taxa = 'SIM'");
    TfrmPDV& w = p.pdv();
    p.dialogs.answerInput(QStringLiteral("5"));
    w.tecla(Qt::Key_F5, Qt::NoModifier);
    entra(w, QStringLiteral("789200"));
    p.dialogs.answer(DialogButton::No);   // "Cliente não localizado, deseja cadastrar?"
    p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?"
    QStringList avisos;
    quandoAbrir<TfrmPdv_Fecha_Venda>([&p, &avisos](TfrmPdv_Fecha_Venda& f) {
        EXPECT_TRUE(f.edt3->isVisibleTo(&f));
        EXPECT_EQ(f.edt3->text(), QStringLiteral("5,00"));
        EXPECT_EQ(f.edt1->text(), QStringLiteral("55,00"));
        f.edt2->setText(QStringLiteral("12345678900"));
        f.saiDocumento();
        avisos << p.dialogs.last().text;
        f.edt2->setText(QStringLiteral("52998224725"));
        f.saiDocumento();
        avisos << p.dialogs.last().text;
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "DINHEIRO"));
        f.Edit5->setText(QStringLiteral("20,00"));
        f.adiciona();
        EXPECT_EQ(f.Edit5->text(), QStringLiteral("35,00"));
        f.retiraTaxa();
        avisos << p.dialogs.last().text;
        f.descontoTotal();
        avisos << p.dialogs.last().text;
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "DINHEIRO"));
        f.Edit5->setText(QStringLiteral("40,00"));
        f.adiciona();
    });
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    EXPECT_EQ(avisos, (QStringList {QStringLiteral("Campo CPF/ CNPJ inválido"), QStringLiteral("Cliente não localizado, deseja cadastrar?"),
                                    QStringLiteral("Não é possível zerar a taxa após adicionar uma modalidade."),
                                    QStringLiteral("Não é possível dar desconto após adicionar uma modalidade.")}));
    EXPECT_FALSE(p.dialogs.pending());
    EXPECT_EQ(p.v("select total_liquido || ' ' || mensagem from pedidos"),
              QStringLiteral("50.00 Pedido gerado no caixa com taxa de serviço de 5,00"));
    EXPECT_EQ(p.v("select total || ' ' || total_recebido || ' ' || troco from caixa where tipo_registro = 'VENDA'"),
              QStringLiteral("50.00 60.00 5.00"));
    EXPECT_EQ(p.v("select string_agg(m.valor::text, ' ' order by m.id_caixa_modalidades) from caixa_modalidades m"
                  " join caixa c using (id_caixa) where c.tipo_registro = 'VENDA'"),
              QStringLiteral("15.00 40.00"));
    EXPECT_EQ(p.v("select c.total || ' ' || m.valor || ' ' || m.id_modalidade_pagamento from caixa c"
                  " join caixa_modalidades m using (id_caixa) where c.tipo_registro = 'TAXA'"),
              QStringLiteral("5.00 5.00 1"));
}

// Neither a card line the TEF cannot charge (no TEF library here) nor a save the database refuses
// leaves a row of the sale.
TEST(JanelasPdv, FalhaAoGravarNaoDeixaNada)
{
    struct Caso {
        const char* nome;
        const char* preparo;
        const char* modalidade;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"cartão que o TEF não cobra", "", "CARTAO DEBITO", "Não foi processado todos os pagamentos do TEF"},
        {"banco recusa", "create function kiv_falha() returns trigger language plpgsql as $$ begin raise exception 'estoque travado';"
                         " end $$; create trigger kiv_falha before insert on estoque_movimentacao for each row execute function kiv_falha()",
         "DINHEIRO", "Erro no banco de dados; nada foi gravado. Contate o suporte."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaPdv p;
        if (*c.preparo)
            p.banco.sql(c.preparo);
        TfrmPDV& w = p.pdv();
        entra(w, QStringLiteral("7891000"));
        p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?"
        p.dialogs.answer(DialogButton::Ok);   // "Deseja cancelar?"
        quandoAbrir<TfrmPdv_Fecha_Venda>([&c](TfrmPdv_Fecha_Venda& f) {
            f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, c.modalidade));
            f.Edit5->setText(QStringLiteral("65,00"));
            f.adiciona();
            // Still open with its line and "Confirma" there to try again.
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.dbgrd1->rowCount(), 1);
            EXPECT_TRUE(f.btn1->isEnabled());
            f.cancela();
        });
        w.tecla(Qt::Key_F11, Qt::NoModifier);
        // The PDV's show tried to start the TEF of the active card modality: no library here.
        EXPECT_EQ(p.dialogs.texts().value(0), QStringLiteral("Erro ao conectar com TEF"));
        bool avisou = false;
        for (const QString& t : p.dialogs.texts()) {
            avisou = avisou || t.contains(QString::fromUtf8(c.mensagem));
            EXPECT_FALSE(t.contains(QStringLiteral("estoque travado"))) << "the server's text only in the log";
        }
        EXPECT_TRUE(avisou);
        for (const char* tabela : {"pedidos", "itens_pedido", "contas_receber", "estoque_movimentacao"})
            EXPECT_EQ(p.v(QByteArray(QByteArray("select count(*) from ") + tabela).constData()), QStringLiteral("0")) << tabela;
        EXPECT_EQ(p.v("select count(*) from caixa where tipo_registro <> 'ABERTURA'"), QStringLiteral("0"));
        EXPECT_EQ(p.v("select estoque::float8 from estoque where codigo = 10"), QStringLiteral("10"));
        // The sale stays on the screen and in its journal.
        EXPECT_EQ(w.venda().itens().size(), 1);
        EXPECT_NE(p.v("select conteudo from pdv_venda_aberta"), QString());
        EXPECT_EQ(p.previas, 0);
        EXPECT_FALSE(p.dialogs.pending());
    }
}

// A cheque line: the cheque window, answered before the save, gives the cheque that the save
// writes as a title of the order; a cheque window closed with the amount not covered saves nothing.
TEST(JanelasPdv, ChequeNoFechamento)
{
    for (const bool cobre : {true, false}) {
        SCOPED_TRACE(cobre ? "coberto" : "não coberto");
        ProgramaPdv p;
        p.banco.sql("insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
                    " tipo_modalidade, tef, ativo) values (7, 'CHEQUE', 'SIM', 'SIM', 'NAO', 'SIM', 'NAO', 'NORMAL', 'NAO', 'SIM')");
        TfrmPDV& w = p.pdv();
        entra(w, QStringLiteral("7891000"));
        p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?"
        if (!cobre)
            p.dialogs.answer(DialogButton::Ok);   // "Deseja cancelar?" of the closing
        quandoAbrir<TfrmPdv_Fecha_Venda>([cobre, &p](TfrmPdv_Fecha_Venda& f) {
            quandoAbrir<sales::caixa::ui::TfrmCaixa_Cheque>([cobre, &p](sales::caixa::ui::TfrmCaixa_Cheque& c) {
                EXPECT_EQ(c.lbl9->text(), QStringLiteral("65,00"));
                if (!cobre) {
                    c.reject();
                    return;
                }
                // Answered before the save's transaction: another station locks the register meanwhile.
                auto outra = shell::testing::conexaoTeste(p.banco.db);
                {
                    platform::db::Transaction t(*outra);
                    (void)outra->selectValue(QStringLiteral("select 1 from caixa where tipo_registro = 'ABERTURA' for update nowait"));
                }
                c.dblkcbb1->setCurrentIndex(c.dblkcbb1->findData(5));
                c.edtNumero->setText(QStringLiteral("000123"));
                c.gravar();
            });
            f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "CHEQUE"));
            f.Edit5->setText(QStringLiteral("65,00"));
            f.adiciona();
            if (f.isVisible())
                f.cancela();
        });
        w.tecla(Qt::Key_F11, Qt::NoModifier);
        EXPECT_FALSE(p.dialogs.pending());
        if (cobre) {
            EXPECT_EQ(p.v("select r.titulo || ' ' || r.valor || ' ' || r.id_cliente || ' ' || r.chq_numero || ' ' || (r.num_pedido = p.num_pedido)"
                          " from contas_receber r, pedidos p"),
                      QStringLiteral("000123 65.00 5 000123 true"));
            EXPECT_TRUE(w.venda().itens().isEmpty());
        } else {
            bool cancelado = false;
            for (const QString& t : p.dialogs.texts())
                cancelado = cancelado || (t.startsWith(QStringLiteral("Pedido ")) && t.endsWith(QStringLiteral(" cancelado no pdv")));
            EXPECT_TRUE(cancelado);
            EXPECT_EQ(p.v("select count(*) from pedidos"), QStringLiteral("0"));
            EXPECT_EQ(p.v("select count(*) from contas_receber"), QStringLiteral("0"));
            EXPECT_EQ(p.v("select count(*) from caixa where tipo_registro = 'VENDA'"), QStringLiteral("0"));
            EXPECT_EQ(w.venda().itens().size(), 1);
        }
    }
}

// A voucher line: the redemption window inside the save; the voucher found is spent on the order;
// a wrong code, then "Cancelar", rolls the sale back.
TEST(JanelasPdv, ValeNoFechamento)
{
    for (const bool valido : {true, false}) {
        SCOPED_TRACE(valido ? "vale certo" : "código errado");
        ProgramaPdv p;
        p.banco.sql("insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
                    " tipo_modalidade, tef, ativo) values (3, 'VALE', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'VALE', 'NAO', 'SIM');"
                    "insert into vale (num_vale, codigo_seguranca, sequencia, valor, data) values (40, '1234567890', 1, 65, current_date)");
        TfrmPDV& w = p.pdv();
        entra(w, QStringLiteral("7891000"));
        p.dialogs.answer(DialogButton::Ok);       // "Confirma o lançamento?"
        if (!valido) {
            p.dialogs.answer(DialogButton::Ok);   // "Deseja cancelar?" of the redemption
            p.dialogs.answer(DialogButton::Ok);   // "Deseja cancelar?" of the closing
        }
        QString valorMostrado;
        quandoAbrir<TfrmPdv_Fecha_Venda>([valido, &valorMostrado](TfrmPdv_Fecha_Venda& f) {
            quandoAbrir<finance::liquidacao::ui::TfrmCaixa_Vale>([valido, &valorMostrado](finance::liquidacao::ui::TfrmCaixa_Vale& v) {
                valorMostrado = v.edtValor->text();
                v.edtNumVale->setText(QStringLiteral("40"));
                v.edtCodigo->setText(valido ? QStringLiteral("1234567890") : QStringLiteral("999"));
                v.btnGravarClick();
                if (v.isVisible())
                    v.btnCancelarClick();
            });
            f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "VALE"));
            f.Edit5->setText(QStringLiteral("65,00"));
            f.adiciona();
            if (f.isVisible())
                f.cancela();
        });
        w.tecla(Qt::Key_F11, Qt::NoModifier);
        EXPECT_FALSE(p.dialogs.pending());
        EXPECT_EQ(valorMostrado, QStringLiteral("65,00"));
        if (valido) {
            EXPECT_EQ(p.v("select (v.num_pedido_utilizado = p.num_pedido) || ' ' || (v.data_utilizado = current_date)"
                          " from vale v, pedidos p where v.num_vale = 40"),
                      QStringLiteral("true true"));
        } else {
            EXPECT_TRUE(p.dialogs.texts().contains(QStringLiteral("Vale não encontrado")));
            EXPECT_EQ(p.v("select count(*) from pedidos"), QStringLiteral("0"));
            EXPECT_EQ(p.v("select coalesce(num_pedido_utilizado, 0) from vale where num_vale = 40"), QStringLiteral("0"));
            EXPECT_EQ(w.venda().itens().size(), 1);
        }
    }
}

// After a failed save "Confirma" is there again: once the database takes it, the sale is saved once.
TEST(JanelasPdv, ConfirmaDeNovoDepoisDaFalha)
{
    ProgramaPdv p;
    p.banco.sql("create function kiv_falha() returns trigger language plpgsql as $$ begin raise exception 'estoque travado';"
                " end $$; create trigger kiv_falha before insert on estoque_movimentacao for each row execute function kiv_falha()");
    TfrmPDV& w = p.pdv();
    entra(w, QStringLiteral("7891000"));
    p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?", refused by the database
    p.dialogs.answer(DialogButton::Ok);   // "Confirma o lançamento?", saved
    bool fechou = false;
    quandoAbrir<TfrmPdv_Fecha_Venda>([&p, &fechou](TfrmPdv_Fecha_Venda& f) {
        f.dblkcbb2->setCurrentIndex(indice(f.dblkcbb2, "DINHEIRO"));
        f.Edit5->setText(QStringLiteral("70,00"));
        f.adiciona();
        ASSERT_TRUE(f.btn1->isEnabled());
        p.banco.sql("drop trigger kiv_falha on estoque_movimentacao");
        f.btn1->click();
        fechou = !f.isVisible();
        if (!fechou)
            f.reject();
    });
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    EXPECT_TRUE(fechou);
    EXPECT_EQ(p.v("select count(*) from pedidos"), QStringLiteral("1"));
    EXPECT_EQ(p.v("select troco from caixa where tipo_registro = 'VENDA'"), QStringLiteral("5.00"));
    EXPECT_EQ(p.v("select count(*) from pdv_venda_aberta"), QStringLiteral("0"));
    EXPECT_TRUE(w.venda().itens().isEmpty());
    EXPECT_FALSE(p.dialogs.pending());
}

// A scan while the database restarts fails without leaving its digits in the code box, so the first scan after the
// restart finds its product instead of "Produto não encontrado".
TEST(JanelasPdv, CodigoLimpoDepoisDoBancoReiniciado)
{
    ProgramaPdv p;
    TfrmPDV& w = p.pdv();
    entra(w, QStringLiteral("7891000"));
    ASSERT_EQ(w.venda().itens().size(), 1);
    const bool reiniciado = kiv::testing::PgTestServer::instance().restart([&] {
        teclas(w, QStringLiteral("7891000"));
        EXPECT_EQ(w.edtCodigo->text(), QStringLiteral("7891000"));
        EXPECT_THROW(w.tecla(Qt::Key_Return, Qt::NoModifier), platform::db::ConnectionError);
        EXPECT_EQ(w.edtCodigo->text(), QString());
    });
    if (!reiniciado)
        GTEST_SKIP() << "the test server is not this process's own";
    entra(w, QStringLiteral("7891000"));
    ASSERT_EQ(w.venda().itens().size(), 2);
    EXPECT_EQ(w.edtDescricao->text(), QStringLiteral("PARAFUSO"));
    EXPECT_FALSE(p.dialogs.pending());
}

// The sale a crash left open comes back at the next show of the screen.
TEST(JanelasPdv, VendaInterrompidaVoltaNaAbertura)
{
    QString conteudo, itens;
    {
        ProgramaPdv p;
        TfrmPDV& w = p.pdv();
        entra(w, QStringLiteral("7891000"));
        entra(w, QStringLiteral("789200"));
        // a line more, then the first removed: the kept lines are numbered again and the last one goes
        entra(w, QStringLiteral("789200"));
        p.dialogs.answerInput(QStringLiteral("1"));
        w.tecla(Qt::Key_F4, Qt::NoModifier);
        conteudo = p.v("select conteudo from pdv_venda_aberta where id_usuario = 1");
        itens = p.v("select string_agg(format('(1, %s, %L)', posicao, conteudo), ',' order by posicao)"
                    " from pdv_venda_aberta_itens where id_usuario = 1");
        EXPECT_EQ(p.v("select count(*) from pdv_venda_aberta_itens"), QStringLiteral("2"));
    }
    ProgramaPdv p;
    p.banco.sql(QStringLiteral("insert into pdv_venda_aberta (id_usuario, conteudo) values (1, '%1');"
                               "insert into pdv_venda_aberta_itens (id_usuario, posicao, conteudo) values %2")
                    .arg(conteudo, itens)
                    .toUtf8()
                    .constData());
    TfrmPDV& w = p.pdv();
    ASSERT_EQ(w.venda().itens().size(), 2);
    EXPECT_EQ(w.venda().itens().at(0).contador, 1);
    EXPECT_EQ(w.venda().itens().at(1).contador, 2);
    EXPECT_EQ(w.edtTotal_Venda->text(), QStringLiteral("20,00"));
    EXPECT_EQ(w.dbgrd1->rowCount(), 2);
    // A sale kept before its lines had rows of their own comes back too.
    ProgramaPdv antigo;
    antigo.banco.sql("insert into pdv_venda_aberta (id_usuario, conteudo) values (1, '{\"itens\": [{\"contador\": 1,"
                     " \"id_produto\": 40, \"id_marca\": 1, \"descricao\": \"LAPIS\", \"marca\": \"ACME\", \"qtde\": \"2\","
                     " \"preco\": \"10\", \"total\": \"20\"}], \"linhas\": [], \"total\": \"20\"}')");
    TfrmPDV& a = antigo.pdv();
    ASSERT_EQ(a.venda().itens().size(), 1);
    EXPECT_EQ(a.edtTotal_Venda->text(), QStringLiteral("20,00"));
    entra(a, QStringLiteral("789200"));
    EXPECT_EQ(antigo.v("select count(*) from pdv_venda_aberta_itens"), QStringLiteral("2")) << "both lines kept in rows now";
    EXPECT_EQ(antigo.v("select position('itens' in conteudo) from pdv_venda_aberta"), QStringLiteral("0"));
}

} // namespace
