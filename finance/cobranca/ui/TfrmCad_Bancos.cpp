/*
 * Registers the bank accounts and the settings their boletos need. The constant tables describe
 * the fields, the grid and the form for the generic registration window, which builds the editors;
 * the constructor then adjusts some of them by field name and moves the boleto settings to a tab
 * of their own. Saving checks the boleto type and the agreement, puts the secrets in protected
 * form and only then lets the base save. A new account is written by criaContaBancaria instead of
 * by the dataset. The test button issues one title's boleto with the account on screen.
 */
#include "finance/cobranca/ui/TfrmCad_Bancos.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/cobranca/ContasBancarias.h"
#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/receber/TDMFinanceiro.h"
#include "finance/receber/TitulosReceber.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/FieldMarks.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/DialogService.h"
#include "shell/Tdmgeral.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::finance::cobranca::ui {

using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::DescritorAuxiliar;
using shell::ui::Editor;

namespace {

// Display mask shared by the two money fields, with thousands separated and two decimals; multa
// and juros do not use it.
constexpr const char* kValor = "###,##0.00";

// One entry per editor, in the order shown. The entries from cod_banco on end in true and make up
// the "Boleto" group, which the constructor moves to its own tab. In a choice list,
// "Simples=tcSimples" pairs the words shown with the value kept, while "SIM|NAO" uses one text for
// both; changing a right-hand side would part the form from rows already stored. The names are
// also the keys that editor() and findField() are called with below, so renaming one means
// changing those calls.
constexpr shell::ui::CampoAuxiliar kCampos[] = {
    {"codigo", "Codigo", shell::ui::Editor::Chave, 6},
    {"banco", "Banco", shell::ui::Editor::Texto, 40, true},
    {"nome_agencia", "Nome Agência", shell::ui::Editor::Texto, 40},
    {"endereco", "Endereço", shell::ui::Editor::Texto, 40},
    {"contato", "Contato", shell::ui::Editor::Texto, 40},
    {"contato_cargo", "Cargo", shell::ui::Editor::Texto, 40},
    {"limite", "Limite", shell::ui::Editor::Numero, 12, false, "", "", kValor},
    {"saldo", "Saldo", shell::ui::Editor::Numero, 12, false, "", "", kValor},
    // "Boleto"
    {"cod_banco", "Cod. Bco.", shell::ui::Editor::Texto, 4, false, "", "", "", true},
    {"agencia", "Agência", shell::ui::Editor::Texto, 5, false, "", "", "", true},
    {"agencia_digito", "DV", shell::ui::Editor::Texto, 2, false, "", "", "", true},
    {"conta", "Conta", shell::ui::Editor::Texto, 15, false, "", "", "", true},
    {"conta_digito", "DV", shell::ui::Editor::Texto, 2, false, "", "", "", true},
    {"agencia_conta_digito", "Agência\nConta DV", shell::ui::Editor::Texto, 2, false, "", "", "", true},
    {"local", "Local", shell::ui::Editor::Texto, 75, false, "", "", "", true},
    {"cedente", "Cedente", shell::ui::Editor::Texto, 15, false, "", "", "", true},
    {"carteira", "Carteira", shell::ui::Editor::Texto, 5, false, "", "", "", true},
    {"multa", "Multa", shell::ui::Editor::Numero, 8, false, "", "", "", true},
    {"juros", "Juros", shell::ui::Editor::Numero, 8, false, "", "", "", true},
    {"instrucao1", "Instrução 1", shell::ui::Editor::Texto, 75, false, "", "", "", true},
    {"instrucao2", "Instrução 2", shell::ui::Editor::Texto, 75, false, "", "", "", true},
    {"dias_protesto", "Dias Protesto", shell::ui::Editor::Numero, 4, false, "", "", "", true},
    {"dias_negativacao", "Dias Negativação", shell::ui::Editor::Numero, 4, false, "", "", "", true},
    {"especie_dcto", "Espécie Dcto", shell::ui::Editor::Texto, 10, false, "", "", "", true},
    {"aceite", "Aceite", shell::ui::Editor::Escolha, 3, false, "SIM|NAO", "", "", true},
    {"tipo_dcto", "Tipo Dcto", shell::ui::Editor::Escolha, 10, false, "Tradicional|Escritural", "", "", true},
    {"tipo_distribuicao", "Tipo Distribuição", shell::ui::Editor::Escolha, 18, false,
     "Banco distribui=tbBancoDistribui|Cliente distribui=tbClienteDistribui", "", "", true},
    {"carac_titulo", "Carac. Título", shell::ui::Editor::Escolha, 14, false,
     "Simples=tcSimples|Vinculada=tcVinculada|Caucionada=tcCaucionada|Descontada=tcDescontada|Vendor=tcVendor|"
     "Direta=tcDireta", "", "", true},
    {"resp_emissao", "Resp. Emissão", shell::ui::Editor::Escolha, 16, false,
     "Cliente emite=tbCliEmite|Banco emite=tbBancoEmite|Banco reemite=tbBancoReemite", "", "", true},
    {"tipo_carteira", "Tipo Carteira", shell::ui::Editor::Escolha, 14, false,
     "Simples=tctSimples|Registrada=tctRegistrada|Eletrônica=tctEletronica", "", "", true},
    {"convenio", "Convênio", shell::ui::Editor::Texto, 20, false, "", "", "", true},
    {"modalidade", "Modalidade", shell::ui::Editor::Texto, 10, false, "", "", "", true},
    {"operacao", "Operação", shell::ui::Editor::Texto, 10, false, "", "", "", true},
    {"cip", "CIP", shell::ui::Editor::Texto, 10, false, "", "", "", true},
    {"api_clientid", "Client ID (API)", shell::ui::Editor::Texto, 250, false, "", "", "", true},
    {"api_clientsecret", "Client Secret (API)", shell::ui::Editor::Texto, 500, false, "", "", "", true},
    {"api_keyuser", "Chave do Usuário (API)", shell::ui::Editor::Texto, 500, false, "", "", "", true},
    {"api_scope", "Escopo (API)", shell::ui::Editor::Texto, 250, false, "", "", "", true},
    // Every secure kind a stored account may hold goes through the one TLS transport: the list offers what
    // the user chooses between, by what it does.
    {"api_ssllib", "Conexão com o banco", shell::ui::Editor::Escolha, 12, false,
     "Sem conexão=httpNone|Conexão segura (TLS)=httpOpenSSL", "", "", true},
    {"api_arquivokey", "Arquivo da Chave", shell::ui::Editor::Texto, 250, false, "", "", "", true},
    {"api_arquivopencrt", "Arquivo do Certificado", shell::ui::Editor::Texto, 250, false, "", "", "", true},
    {"api_senhacertificado", "Senha Certificado", shell::ui::Editor::Texto, 500, false, "", "", "", true},
    {"api_segredoaplicacao", "Segredo da Aplicação (API)", shell::ui::Editor::Texto, 500, false, "", "", "", true},
    {"api_versaodf", "Versão da API", shell::ui::Editor::Texto, 10, false, "", "", "", true},
    {"api_http", "Certificado HTTP", shell::ui::Editor::Escolha, 3, false, "SIM|NAO", "", "", true},
    {"tipo_boleto", "Tipo Boleto", shell::ui::Editor::Escolha, 8, false, "API|CNAB_400|CNAB_240", "", "", true},
    {"ambiente", "Ambiente", shell::ui::Editor::Escolha, 11, false, "HOMOLOGACAO|SANDBOX|PRODUCAO", "", "", true},
};

// Columns of the search grid, apart from the editors: cod_ant is shown here and has no editor, and
// the api_ fields have editors but are left out, so no credential appears in the list.
constexpr shell::ui::ColunaAuxiliar kGrade[] = {
    {"banco", "Banco", 160},        {"cod_banco", "Código", 60},      {"agencia", "Agência", 70},
    {"nome_agencia", "Nome Agência", 140}, {"endereco", "Endereço", 160}, {"contato", "Contato", 120},
    {"contato_cargo", "Contato Cargo", 110}, {"conta", "Conta", 90},  {"limite", "Limite", 90},
    {"saldo", "Saldo", 90},         {"local", "Local", 160},          {"agencia_digito", "Agência Dig", 80},
    {"cedente", "Cedente", 90},     {"carteira", "Carteira", 70},     {"multa", "Multa", 60},
    {"juros", "Juros", 60},         {"instrucao1", "Instrução1", 160}, {"instrucao2", "Instrução2", 160},
    {"conta_digito", "Conta Digito", 80}, {"cod_ant", "Cod Ant.", 70}, {"dias_protesto", "Dias.Protesto", 90},
};

// Joins the two tables above into the description the constructor hands to the base. Listing
// order, search column and first focus all use banco.
constexpr shell::ui::DescritorAuxiliar kBancos{.classe = "TfrmCad_Bancos",
                                    .titulo = "Cadastro de Bancos",
                                    .codigo = "A1880",
                                    .tabela = "bancos",
                                    .query = nullptr,
                                    .ordem = "banco",
                                    .colunaPesquisa = "banco",
                                    .foco = "banco",
                                    .gravaNoEnter = "saldo",
                                    .grupo = "Boleto",
                                    .campos = kCampos,
                                    .colunas = kGrade,
                                    .propria = "qryBancos"};

// Credentials, addresses and paths keep their case.
constexpr const char* kCaixaLivre[] = {"local",          "instrucao1",       "instrucao2",        "api_clientid",
                                       "api_clientsecret", "api_keyuser",     "api_scope",         "api_arquivokey",
                                       "api_arquivopencrt", "api_senhacertificado", "api_segredoaplicacao", "api_versaodf", "especie_dcto"};

} // namespace

// The context parameter is moved into the base, so the body reads it back through this->context().
// segredos may be null, and btnSalvarClick tests it before use. The steps work on editors the base
// has already built from kBancos, which is why they come after its constructor.
TfrmCad_Bancos::TfrmCad_Bancos(shell::ui::CadastroContext context, ServicosCobranca servicos,
                               const platform::crypto::SecretProtector* segredos, QWidget* parent)
    : shell::ui::TfrmCad_Auxiliar(kBancos, std::move(context), parent), m_s(std::move(servicos)), m_segredos(segredos)
{
    // The cast passes over a name without an editor and an editor of another kind, so a choice
    // field put in the list by mistake is simply left as it is.
    for (const char* campo : kCaixaLivre)
        if (auto* e = dynamic_cast<platform::ui::DbEdit*>(editor(QString::fromLatin1(campo))))
            e->setCharCase(platform::ui::CharCase::Normal);
    // Hides the characters on screen only; the protected form of the value is made in
    // btnSalvarClick.
    for (const char* campo : kSegredos)
        if (auto* e = dynamic_cast<platform::ui::DbEdit*>(editor(QString::fromLatin1(campo))))
            e->setEchoMode(QLineEdit::Password);

    // The bank of the boleto by its clearing code, picked from the public list.
    m_compe = std::make_unique<platform::db::Query>(
        this->context().dmgeral.UniConnection1,
        QStringLiteral("select compe, compe || ' - ' || nome_reduzido as nome from bancos_compe order by compe"));
    // Two sources meet in this combo: listaCompe feeds the choices and dsTabela holds the account.
    // A row with compe 001 and nome_reduzido BANCO is listed as "001 - BANCO", and 001 is what
    // goes to cod_banco. The query belongs to m_compe, so the data source only points at it.
    auto* listaCompe = new platform::ui::DataSource(this);
    listaCompe->setDataset(m_compe.get());
    auto* codBanco = new platform::ui::DbLookupComboBox;
    codBanco->setObjectName(QStringLiteral("cbxcod_banco"));
    codBanco->setListSource(listaCompe);
    codBanco->setKeyField(QStringLiteral("compe"));
    codBanco->setListField(QStringLiteral("nome"));
    codBanco->setDataSource(dsTabela);
    codBanco->setDataField(QStringLiteral("cod_banco"));
    codBanco->setFixedWidth(260);
    // Puts the lookup in the place of the plain text editor that kCampos asked for.
    trocaEditor(QStringLiteral("cod_banco"), codBanco);

    // The boleto settings on a tab of their own beside the account data.
    auto* dados = tsDetalhe->findChild<QGroupBox*>(QStringLiteral("grpDados"));
    // Both groups are found by the object names the base gives them. If either is missing, the
    // page keeps the base's layout and the tabs, the test box and its button are not made.
    auto* boleto = tsDetalhe->findChild<QGroupBox*>(QStringLiteral("grpParametros"));
    if (dados && boleto) {
        // Relies on the base laying out the detail page in a QVBoxLayout; another kind of layout
        // would make this cast null.
        auto* pagina = qobject_cast<QVBoxLayout*>(tsDetalhe->layout());
        pgcBanco = new QTabWidget(tsDetalhe);
        pgcBanco->setObjectName(QStringLiteral("pgcBanco"));
        // Taken out of the page's layout before the scroll area becomes its parent, so the old
        // layout no longer manages it.
        pagina->removeWidget(dados);
        // Both pages scroll: the account's fields are taller than a 768-pixel screen.
        auto* rolagemDados = new QScrollArea;
        // Lets the group follow the width of the tab; without it the scroll area would keep the
        // group at its own size.
        rolagemDados->setWidgetResizable(true);
        rolagemDados->setWidget(dados);
        pgcBanco->addTab(rolagemDados, QStringLiteral("Dados"));
        auto* rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        // Detaches the group from wherever the base put it; the layout of conteudo gives it a new
        // parent a few lines below. Its title goes too, since the tab already says "Boleto".
        boleto->setParent(nullptr);
        boleto->setTitle(QString());
        auto* conteudo = new QWidget;
        auto* v = new QVBoxLayout(conteudo);
        v->addWidget(boleto);
        auto* teste = new QHBoxLayout;
        edtTeste = new QLineEdit(conteudo);
        edtTeste->setObjectName(QStringLiteral("edtTeste"));
        btnboleto = new QPushButton(QStringLiteral("boleto"), conteudo);
        btnboleto->setObjectName(QStringLiteral("btnboleto"));
        teste->addWidget(edtTeste);
        teste->addWidget(btnboleto);
        teste->addStretch();
        v->addLayout(teste);
        // Set once conteudo has its layout and widgets, and the scroll area owns it from here on.
        rolagem->setWidget(conteudo);
        pgcBanco->addTab(rolagem, QStringLiteral("Boleto"));
        // Goes in at the top, above whatever the base left on the page; the loop below then gives
        // the tabs all the spare height by setting the other stretches to 0.
        pagina->insertWidget(0, pgcBanco);
        // The pages take the window's height, not half of it beside the base's stretch: the long boleto page scrolls less.
        for (int i = 0; i < pagina->count(); ++i)
            pagina->setStretch(i, pagina->itemAt(i)->widget() == pgcBanco ? 1 : 0);
        // btnboletoClick catches only EZUDaBoleto; whatever else it throws, such as a database
        // error, reaches guarded and does not escape into Qt's event loop.
        connect(btnboleto, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnboletoClick(); }); });
    }
}

void TfrmCad_Bancos::FormShow()
{
    // the list read again at each opening
    m_compe->close();
    // Opened before the base's FormShow, so the cod_banco combo has its names by the time the base
    // shows a record.
    m_compe->open();
    shell::ui::TfrmCad_Auxiliar::FormShow();
}

// The order matters: first the checks that may refuse, then the protection of the secrets, then
// the base's save. A refusal returns before anything is changed, so the record stays in edit with
// what the user typed.
void TfrmCad_Bancos::btnSalvarClick()
{
    platform::db::Dataset& q = query();
    // A CNAB 240 remittance only for a bank whose layout writes one.
    if (q.isEditing()) {
        const platform::db::Field* banco = q.findField(QStringLiteral("banco"));
        const platform::db::Field* tipo = q.findField(QStringLiteral("tipo_boleto"));
        // An empty type is not checked here; for a new account insereNovo then leaves tipoBoleto
        // at its default.
        if (banco && tipo && !tipo->asString().trimmed().isEmpty()) {
            if (const QString recusa = confereTipoBoleto(banco->asString(), tipo->asString()); !recusa.isEmpty()) {
                dialogs().alert(QStringLiteral("Erro"), recusa);
                if (QWidget* w = editor(QStringLiteral("tipo_boleto")))
                    platform::ui::markInvalid(w);
                return;
            }
        }
        // A missing column and a null both read as empty text, so recusaConvenio gets two plain
        // strings and no null case.
        const auto texto = [&q](const char* coluna) {
            const platform::db::Field* f = q.findField(QString::fromLatin1(coluna));
            return f && !f->isNull() ? f->asString() : QString();
        };
        // A returned value is the refusal's text; an empty result lets the save go on.
        if (const auto r = recusaConvenio(texto("banco"), texto("convenio"))) {
            dialogs().alert(QStringLiteral("Alerta"), *r);
            return;
        }
    }
    // A secret typed in clear (or found so) is written in the protected form.
    if (q.isEditing() && m_segredos)
        for (const char* campo : kSegredos) {
            // A secret whose column is not in the dataset is passed over and does not stop the
            // save.
            platform::db::Field* f = q.findField(QString::fromLatin1(campo));
            if (!f)
                continue;
            // A value already protected is left alone: protecting it again at each save would wrap
            // it once more, and undoing one layer would no longer give the secret. An emptied
            // field stays empty, which is how a stored secret is removed.
            const QString v = f->asString();
            if (!v.isEmpty() && !platform::crypto::SecretProtector::isProtected(v))
                f->setValue(m_segredos->protect(v, platform::crypto::SecretKind::DatabaseValue));
        }
    // Comes last because the base saves what the dataset holds, and by now the secrets in it are
    // in protected form.
    shell::ui::TfrmCad_Auxiliar::btnSalvarClick();
}

// Writes the pending record through criaContaBancaria and then brings the dataset in line with the
// table. On refusal it shows the reason, marks the field at fault and returns false with the
// record still pending, so nothing typed is lost.
bool TfrmCad_Bancos::insereNovo(platform::db::Dataset& ds)
{
    // a new account is written by the collection area's routine, as the first day's set-up writes it
    const auto texto = [&ds](const char* coluna) {
        const platform::db::Field* f = ds.findField(QString::fromLatin1(coluna));
        return f && !f->isNull() ? f->asString() : QString();
    };
    // Only the columns read by name below go into c; the remaining settings travel in demais.
    ContaBancaria c;
    c.banco = texto("banco");
    c.codBanco = texto("cod_banco");
    c.agencia = texto("agencia");
    c.agenciaDigito = texto("agencia_digito");
    c.conta = texto("conta");
    c.contaDigito = texto("conta_digito");
    c.cedente = texto("cedente");
    c.carteira = texto("carteira");
    c.convenio = texto("convenio");
    c.local = texto("local");
    // none chosen: the remittance file, as the boleto routines read an empty type
    if (const QString tipo = texto("tipo_boleto").trimmed(); !tipo.isEmpty())
        c.tipoBoleto = tipo;
    // Carries every field that is not calculated, including those already in c, under its column
    // name. Calculated fields have no column to be written to. A setting added to the form
    // therefore reaches the routine without a change here, provided the dataset has the field.
    QVariantMap demais;
    for (const platform::db::Field* f : ds.fields())
        if (!f->isCalculated())
            demais.insert(f->fieldName(), f->value());
    const NovaConta nova = criaContaBancaria(context().dmgeral.UniConnection1, c, demais);
    // An empty erro means the account was created; otherwise campo names the editor to mark, if
    // the form has one by that name.
    if (!nova.erro.isEmpty()) {
        dialogs().alert(QStringLiteral("Erro"), nova.erro);
        if (QWidget* w = editor(nova.campo))
            platform::ui::markInvalid(w);
        return false;
    }
    // The routine has already inserted the row, so the pending one is dropped; posting it too
    // would try to insert the account a second time. The refresh brings in the written row, and
    // locate by the new codigo leaves the user on it.
    ds.cancel();
    ds.refresh();
    (void)ds.locate(QStringLiteral("codigo"), nova.codigo);
    return true;
}

// Issues the boleto of the title typed in the test box, using the account on screen. Without an
// open record or the financeiro service it does nothing and says nothing. EZUDaBoleto is shown as
// an alert; other exceptions go up to guarded.
void TfrmCad_Bancos::btnboletoClick()
{
    platform::db::Dataset& q = query();
    if (!q.isActive() || q.isEmpty() || !m_s.financeiro)
        return;
    // Only the account's code is passed on, so values typed in the form and not yet saved are not
    // part of the test.
    const int banco = q.fieldByName(QStringLiteral("codigo")).asInteger();
    // Text that is not a whole number becomes 0, so a mistyped id goes to the lookup below as
    // title 0.
    const int titulo = edtTeste->text().trimmed().toInt();
    auto& fin = m_s.financeiro();
    auto& c = context().dmgeral.UniConnection1;
    try {
        // Comes before gera_boleto, which is given the title but not the account.
        fin.configura_boleto(banco);
        const QList<detalhe::Linha> t = detalhe::linhas(
            c, QStringLiteral("select cr.id_contas_receber from contas_receber as cr where cr.id_contas_receber= :id_contas_receber"),
            detalhe::parametros({{"id_contas_receber", titulo}}));
        // Stops before defineBancoTitulo, so an id with no title changes nothing there.
        if (t.size() != 1) {
            dialogs().showMessage(QStringLiteral("CR nao encontrado"));
            return;
        }
        receber::defineBancoTitulo(c, titulo, banco);
        fin.gera_boleto(titulo, false);
        // Set before Imprimir, which takes no argument and so depends on the components' state.
        fin.ZUDaBoletoFCFR1.MostrarPreview = true;
        fin.ZUDaBoleto1.Imprimir();
    } catch (const boleto::EZUDaBoleto& e) {
        dialogs().alert(QStringLiteral("Alerta"), e.message());
    }
}

} // namespace kiv::finance::cobranca::ui
