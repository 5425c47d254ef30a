// The new-invoice dialog, the typed item and the new product as the incoming-invoice window opens
// them: through the program's registry, with its rights, on a test database.
#include "platform/db/MemDataset.h"
#include "purchasing/custos/TfrmEstoque_Lancamento_Dcto_Cad_Prod.h"
#include "purchasing/custos/TfrmNF_Entrada_Novo.h"
#include "purchasing/custos/TfrmNF_Entrada_insere.h"
#include "purchasing/custos/tests/ProgramaCustos.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv;
using namespace kiv::purchasing::custos;
using kiv::platform::db::FieldType;
using kiv::platform::db::MemDataset;

namespace {

// The invoice record as the incoming-invoice window holds it (the columns these dialogs touch).
void camposNota(MemDataset& ds)
{
    for (const char* c : {"status", "tipo_entrada", "analise", "natop", "xml"})
        ds.addField(QString::fromLatin1(c), FieldType::String, 0);
    ds.addField(QStringLiteral("data_emissao"), FieldType::Date);
    ds.addField(QStringLiteral("hora_saida"), FieldType::Time);
    for (const char* c : {"vfrete", "vseg", "voutro", "vnf", "vprod", "vipi", "vdesc", "vst"})
        ds.addField(QString::fromLatin1(c), FieldType::Decimal, 2);
    ds.createDataset();
}

void camposItens(MemDataset& ds)
{
    for (const char* c : {"id_produto", "id_marca", "multiplo"})
        ds.addField(QString::fromLatin1(c), FieldType::Integer);
    for (const char* c : {"cfop", "codigo_prod_fornec", "ncm", "cean", "ucom", "cst", "cest", "codigo_produto",
                          "descricao_original"})
        ds.addField(QString::fromLatin1(c), FieldType::String, 0);
    for (const char* c : {"qcom", "qtde_real", "qtde_conferida", "vfrete", "vseg", "vdesc", "i_vipi", "vicmsst", "voutro",
                          "vuncom", "vuntrib", "vprod", "valor_real", "preco_venda"})
        ds.addField(QString::fromLatin1(c), FieldType::Decimal, 4);
    ds.createDataset();
}

QString texto(const MemDataset& ds, const char* campo) { return ds.fieldByName(QString::fromLatin1(campo)).asString(); }

TEST(JanelasCustos, NovaNotaManualLocalEChaveVazia)
{
    purchasing::custos::testing::ProgramaCustos p;
    auto* w = p.janela<TfrmNF_Entrada_Novo>("TfrmNF_Entrada_Novo");
    ASSERT_NE(w, nullptr);
    MemDataset nota;
    camposNota(nota);
    w->dsNf_Entrada = &nota;
    QStringList importados;
    w->importa_xml_nf_entrada = [&nota, &importados](const QString& caminho, const QString& difal) {
        importados << caminho + QLatin1Char('|') + difal;
        nota.append();
        nota.fieldByName(QStringLiteral("vnf")).setAsString(QStringLiteral("150,00"));
        return true;
    };
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->rbXml_Sefaz->isChecked());
    EXPECT_TRUE(w->rbNao->isChecked());
    EXPECT_FALSE(w->grpVinculada->isEnabled());
    EXPECT_TRUE(w->grpChave->isVisible());
    EXPECT_FALSE(w->grpCaminho->isVisible());

    // "XML Sefaz" without a key, "XML Local" without a file: an alert each, nothing started.
    w->btnOkClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Digite a chave da nota"));
    w->rbXml_Local->setChecked(true);
    EXPECT_TRUE(w->grpCaminho->isVisible());
    EXPECT_FALSE(w->grpChave->isVisible());
    w->btnOkClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Escolha um XML"));
    EXPECT_TRUE(nota.isEmpty());
    EXPECT_TRUE(w->isVisible());

    // "XML Local": the import appends the record, the dialog sets what it owns on it.
    const QString arquivo = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/fiscal/nfe/document/tests/data/nfe_icms_regime_normal.xml");
    w->edtCaminho->setText(arquivo);
    w->cbbDifal->setCurrentIndex(2);
    w->btnOkClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(importados, QStringList {arquivo + QStringLiteral("|12%")});
    EXPECT_EQ(texto(nota, "tipo_entrada"), QStringLiteral("XML"));
    EXPECT_EQ(texto(nota, "status"), QStringLiteral("ENTRADA"));
    EXPECT_EQ(texto(nota, "analise"), QStringLiteral("NAO"));
    EXPECT_FALSE(nota.fieldByName(QStringLiteral("hora_saida")).isNull());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text as the NF-e component holds it: the file's document, with its declaration.
    EXPECT_TRUE(texto(nota, "xml").contains(QString::fromUtf8(f.readAll()).trimmed()));
    nota.post();

    // Reopened: "Manual" starts an empty typed invoice dated today.
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->edtCaminho->text().isEmpty());
    EXPECT_EQ(w->cbbDifal->currentIndex(), 0);
    w->rbManual->setChecked(true);
    EXPECT_FALSE(w->grpCaminho->isVisible());
    EXPECT_FALSE(w->grpChave->isVisible());
    w->btnOkClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(nota.recordCount(), 2);
    EXPECT_EQ(texto(nota, "tipo_entrada"), QStringLiteral("MANUAL"));
    EXPECT_EQ(nota.fieldByName(QStringLiteral("data_emissao")).asDate(), QDate::currentDate());
    EXPECT_EQ(texto(nota, "vnf"), QStringLiteral("0"));
    EXPECT_TRUE(nota.fieldByName(QStringLiteral("xml")).isNull());
    EXPECT_EQ(importados.size(), 1);
}

TEST(JanelasCustos, ItemDigitadoEntraNaNotaAberta)
{
    purchasing::custos::testing::ProgramaCustos p;
    auto* w = p.janela<TfrmNF_Entrada_insere>("TfrmNF_Entrada_insere");
    ASSERT_NE(w, nullptr);
    MemDataset nota, itens;
    camposNota(nota);
    camposItens(itens);
    nota.append();
    nota.fieldByName(QStringLiteral("tipo_entrada")).setAsString(QStringLiteral("MANUAL"));
    nota.post();
    QList<bool> flag;
    w->dsNf_Entrada = &nota;
    w->dsItens = &itens;
    w->altera = [&flag](bool v) { flag << v; };
    w->multiplo_entrada = 12;
    w->preco_varejo = QStringLiteral("3.2");
    w->edtId_Produto->setText(QStringLiteral("10"));
    w->edtId_Marca->setText(QStringLiteral("1"));
    w->edtFornecedor->setText(QStringLiteral("10"));
    w->show();
    QApplication::processEvents();

    w->edtCfop->setText(QStringLiteral("1102"));
    w->edtQtde->setText(QStringLiteral("2"));
    w->edtPreco_Compra->clear();
    w->btnGravarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Campo preço obrigatorio"));
    EXPECT_TRUE(itens.isEmpty());

    w->edtPreco_Compra->setText(QStringLiteral("60,00"));
    w->btnGravarClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(itens.recordCount(), 1);
    EXPECT_EQ(texto(itens, "qtde_real"), QStringLiteral("24"));
    EXPECT_EQ(texto(itens, "vprod"), QStringLiteral("120"));
    EXPECT_EQ(texto(itens, "valor_real"), QStringLiteral("5"));
    EXPECT_EQ(texto(itens, "codigo_prod_fornec"), QStringLiteral("10"));
    EXPECT_EQ(texto(nota, "natop"), QStringLiteral("ENTRADA"));
    EXPECT_EQ(flag, (QList<bool> {false, true}));

    // The fields typed stay for the next item; an adjustment code is refused on this invoice.
    w->show();
    EXPECT_EQ(w->edtQtde->text(), QStringLiteral("2"));
    w->edtCfop->setText(QStringLiteral("8000"));
    w->edtPreco_Compra->setText(QStringLiteral("0,00"));
    w->btnGravarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("CFOP de entrada não pode ser lançado junto com CFOP de ajuste"));
    EXPECT_EQ(itens.recordCount(), 1);
}

TEST(JanelasCustos, NovoProdutoDoItemLigaOItem)
{
    purchasing::custos::testing::ProgramaCustos p;
    p.banco.sql("insert into produtos (codigo_produto) values ('75')");
    auto* w = p.janela<TfrmEstoque_Lancamento_Dcto_Cad_Prod>("TfrmEstoque_Lancamento_Dcto_Cad_Prod");
    ASSERT_NE(w, nullptr);
    MemDataset itens;
    camposItens(itens);
    itens.append();
    itens.fieldByName(QStringLiteral("codigo_prod_fornec")).setAsString(QStringLiteral("AB-77"));
    itens.fieldByName(QStringLiteral("ncm")).setAsString(QStringLiteral("73181500"));
    itens.fieldByName(QStringLiteral("ucom")).setAsString(QStringLiteral("CX"));
    itens.post();
    w->dsItens = &itens;
    w->fornecedor = 44;
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->edtCodigo_Produto->text(), QStringLiteral("76"));
    EXPECT_EQ(w->edtPreco_Varejo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->cbbIcms_Interno->currentText(), QStringLiteral("12%")) << "the first rate";

    w->edtDescricao->setText(QStringLiteral("arruela lisa"));
    w->edtPreco_Custo->setText(QStringLiteral("3,00"));
    w->edtPreco_Varejo->setText(QStringLiteral("4,00"));
    w->btnCadastrarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Campo marca obrigatório"));
    w->cbbMarca->setCurrentIndex(w->cbbMarca->findText(QStringLiteral("FORTE")));
    w->cbbCclasstrib->setCurrentIndex(0);
    // Another workstation registers a product meanwhile: the code kept from the suggestion moves on.
    p.banco.sql("insert into produtos (codigo_produto) values ('76')");
    w->btnCadastrarClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    const QString id = texto(itens, "id_produto");
    EXPECT_EQ(texto(itens, "id_marca"), QStringLiteral("2"));
    EXPECT_EQ(texto(itens, "codigo_produto"), QStringLiteral("77"));
    EXPECT_EQ(p.banco.value(("select codigo_produto || '|' || descricao from produtos where id_produto = " + id).toUtf8().constData()),
              QStringLiteral("77|ARRUELA LISA"));
    EXPECT_EQ(p.banco.value(("select markup_varejo::float8 || '|' || codigo_marca from estoque where codigo = " + id).toUtf8().constData()),
              QStringLiteral("33.333|2"));
    EXPECT_EQ(p.banco.value(("select btrim(codigo_prod_fornec) || '|' || codigo_fornecedor from fornec_itens_estoque where codigo = "
                             + id).toUtf8().constData()),
              QStringLiteral("AB-77|44"));
}

} // namespace
