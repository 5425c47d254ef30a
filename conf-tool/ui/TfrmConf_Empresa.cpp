/*
 * Shows and edits the company's settings row, with pages built from the table that camposEmpresa()
 * returns: each entry gives a column, its kind of editor, its page and perhaps an action button.
 * Bound editors work on the current row of qryEmpresa, while the password boxes stay unbound and
 * are copied into the row at the save. Modificar notes the row's version and starts the edit;
 * Salvar checks the row, asks, and passes it with that version to gravaEmpresa. Delivery
 * addresses, printer codes and screen layouts are stored by their own buttons, without waiting for
 * Salvar.
 */
#include "conf-tool/ui/TfrmConf_Empresa.h"

#include "conf-tool/EmpresaInicial.h"
#include "conf-tool/EmpresaRegras.h"
#include "conf-tool/LayoutsTelas.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/CamposEmpresa.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/SeletorCertificado.h"
#include "conf-tool/ui/TfrmCons_CEP.h"
#include "conf-tool/ui/TfrmCons_Clientes.h"
#include "conf-tool/ui/TfrmCons_Municipio_IBGE.h"
#include "conf-tool/ui/TfrmCons_Produtos.h"
#include "conf-tool/ui/TfrmCons_Tipo_Titulo.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/base/ssl/TDFeWinCrypt.h"
#include "fiscal/nfse-legacy/pnfsCidades.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/ColorText.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbImage.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FolderDialog.h"
#include "shell/Gravacao.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

using platform::ui::DialogButton;

namespace {

// Display text only. The code does not compare a box with it; m_senhaMudou tells whether a
// password was typed, so the mask itself is not taken for a new one.
const QString kMascaraSenha = QStringLiteral("********");

// Splits the choices of a table entry at each bar and drops empty parts: "A|B||C" gives A, B and
// C. An empty choice can therefore not be offered this way.
QStringList valores(const char* texto)
{
    return QString::fromUtf8(texto).split(u'|', Qt::SkipEmptyParts);
}

// One lookup list for the editors of kind Codigo. Such a table entry carries the nome of its list
// in the place where other entries carry their choices.
struct ListaCodigo {
    const char* nome;
    const char* sql;
    // Null when the SQL has no :ativo; the constructor then sets no parameter.
    const char* parametro;   // the value of :ativo
};

// The two kinds of filter differ for a row that is neither SIM nor NAO: an ativo of "X" fails "=
// SIM" but passes "<> NAO". A null ativo passes neither, as SQL comparisons with null are not
// true.
constexpr ListaCodigo kListas[] = {
    {"MODALIDADES_ATIVAS", "select * from modalidadepag where ativo= :ativo order by descricao", "SIM"},
    {"CONDICOES_ATIVAS", "select * from condicaopag where ativo= :ativo order by descricao", "SIM"},
    {"TIPOS", "select * from tipostitulo where ativo <> :ativo", "NAO"},
    {"LOCALIZACOES", "select * from localizatitulo where ativo <> :ativo", "NAO"},
    {"OPERACOES", "select * from operacaocobranca where ativo <> :ativo", "NAO"},
    {"PLANO", "select * from planocontadespesa", nullptr},
    {"MODALIDADES", "select * from modalidadepag", nullptr},
};

} // namespace

// The lists must exist before buildUi, because criaEditor looks them up by name for the lookup
// combos. They are only prepared here; FormShow opens them at each showing.
TfrmConf_Empresa::TfrmConf_Empresa(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    for (const ListaCodigo& l : kListas) {
        auto q = std::make_shared<platform::db::Query>(m_ctx.dm.con1_config, QString::fromUtf8(l.sql));
        q->setName(QString::fromLatin1(l.nome));
        q->setReadOnly(true);
        if (l.parametro)
            q->setParam(QStringLiteral("ativo"), QString::fromLatin1(l.parametro));
        m_listas.insert(QString::fromLatin1(l.nome), q);
    }
    // The pickers are function members that acao and btnAdicionarImagemClick call. An unset
    // folder, image or colour picker counts there as nothing chosen.
    escolhePasta = [this](const QString& titulo) { return platform::ui::chooseFolder(this, titulo); };
    escolheImagem = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp);;Todos (*)"));
    };
    escolheCor = [this](const QColor& atual) -> std::optional<QColor> {
        // The dialog needs a valid colour to start from, so a column without a readable one starts
        // at white.
        const QColor c = QColorDialog::getColor(atual.isValid() ? atual : QColor(Qt::white), this);
        // QColorDialog returns an invalid colour when it is cancelled. It is turned into an empty
        // optional, so that acao leaves the column as it was.
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    escolheCertificado = [this](const fiscal::TListaCertificados& lista) { return SeletorCertificado::escolhe(lista, this); };
    buildUi();
}

// Returns null for a name that is not in kListas. The query stays owned by m_listas, so callers
// must not delete it.
platform::db::Query* TfrmConf_Empresa::lista(const QString& nome) const
{
    return m_listas.value(nome).get();
}

// Makes the editor for one table entry and registers it: by column in m_editores, where editor()
// finds it, and in m_comutados, through which habilita locks and unlocks it. Password boxes also
// go into m_senhas, from which btnSalvarClick reads them.
QWidget* TfrmConf_Empresa::criaEditor(const CampoEmpresa& c, QWidget* pai)
{
    const QString coluna = QString::fromLatin1(c.coluna);
    QWidget* w = nullptr;
    switch (c.tipo) {
    case TipoCampo::Lista:
    case TipoCampo::Sugestao: {
        auto* cb = new platform::ui::DbComboBox(pai);
        cb->addItems(valores(c.valores));
        // Both kinds offer the same sort of list, but a Sugestao also accepts text that is not in
        // it.
        cb->setEditable(c.tipo == TipoCampo::Sugestao);
        cb->setDataSource(dtsEmpresa);
        cb->setDataField(coluna);
        if (coluna == u"skin")
            cb->onChange = [this] { m_ctx.dialogs.showMessage(QStringLiteral("Você Precisa fechar o sistema para que a alteração aconteça")); };
        // The name beside the combo is worked out from the code, so it has to be refreshed at each
        // change.
        if (coluna == u"regime_icms")
            cb->onChange = [this] { mostraRegime(); };
        w = cb;
        break;
    }
    case TipoCampo::Data: {
        auto* d = new platform::ui::DbDateEdit(pai);
        d->setDataSource(dtsEmpresa);
        d->setDataField(coluna);
        w = d;
        break;
    }
    case TipoCampo::Codigo: {
        auto* ds = new platform::ui::DataSource(pai);
        // For this kind, valores holds the name of a list in kListas and not the choices
        // themselves.
        ds->setDataset(lista(QString::fromLatin1(c.valores)));
        auto* lk = new platform::ui::DbLookupComboBox(pai);
        lk->setListSource(ds);
        // The company's column stores the codigo, while the user sees the descricao.
        lk->setKeyField(QStringLiteral("codigo"));
        lk->setListField(QStringLiteral("descricao"));
        lk->setDataSource(dtsEmpresa);
        lk->setDataField(coluna);
        w = lk;
        break;
    }
    case TipoCampo::Senha: {
        // Never bound to the field: the box shows a mask for a stored password and takes a new one.
        auto* e = new platform::ui::Edit(pai);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(c.tamanho);
        // Qt sends textEdited for typing but not for setText, so the mask that habilita puts in
        // the box does not count as a new password.
        connect(e, &QLineEdit::textEdited, this, [this, coluna] { m_senhaMudou[coluna] = true; });
        m_senhas.insert(coluna, e);
        w = e;
        break;
    }
    default: {
        auto* e = new platform::ui::DbEdit(pai);
        e->setDataSource(dtsEmpresa);
        e->setDataField(coluna);
        // An edit mask already fixes the length, so tamanho applies only without one. The mask is
        // read through its pointer here, so an entry without a mask needs an empty string and not
        // null.
        if (c.tamanho > 0 && !*c.mascara)
            e->setMaxLength(c.tamanho);
        if (*c.mascara)
            e->setEditMask(QString::fromLatin1(c.mascara));
        e->setCharCase(c.caixa == Caixa::Maiuscula   ? platform::ui::CharCase::Upper
                       : c.caixa == Caixa::Minuscula ? platform::ui::CharCase::Lower
                                                     : platform::ui::CharCase::Normal);
        if (c.tipo == TipoCampo::Inteiro)
            e->setDigitsOnly(true);
        w = e;
        break;
    }
    }
    // A column may appear on two pages. The first editor is named, for example, edtcnpj and is the
    // one editor() returns; the second becomes edtcnpj_2 and is not entered in m_editores, though
    // habilita still switches it.
    QString nome = QStringLiteral("edt") + coluna;
    if (m_editores.contains(coluna))
        nome += QStringLiteral("_2");
    else
        m_editores.insert(coluna, w);
    w->setObjectName(nome);
    m_comutados << w;
    return w;
}

// The order matters: the table's pages come first, then the logo and the hand-made pages, which
// are placed into tabs the table may already have made. The bottom buttons come last.
void TfrmConf_Empresa::buildUi()
{
    setObjectName(QStringLiteral("frmConf_Empresa"));
    setWindowTitle(QStringLiteral("Configuração Gerais"));
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(980, 640);
    dtsEmpresa = new platform::ui::DataSource(this);
    dtsEmpresa->setDataset(&m_ctx.dm.qryEmpresa);
    // With auto edit off, typing does not start an edit by itself; btnModificarClick does, after
    // it has noted the row's version.
    dtsEmpresa->setAutoEdit(false);
    dsEmpresa_Endereco = new platform::ui::DataSource(this);
    dsEmpresa_Endereco->setDataset(&m_ctx.dm.qryEmpresa_Endereco);
    dsEmpresa_Endereco->setAutoEdit(false);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    QHash<QString, QTabWidget*> abas;        // "Empresa" -> its sub-tabs
    QHash<QString, QFormLayout*> formularios;  // page path -> its form
    // Returns the tab group of a path and creates it at the first request. Pages that share a path
    // therefore share one group, and the tabs stand in the order in which they are first asked
    // for.
    const auto subAbas = [&](QTabWidget* pai, const QString& caminho, const QString& nome) {
        if (QTabWidget* t = abas.value(caminho))
            return t;
        auto* t = new QTabWidget(pai);
        // The object name is the path without spaces and slashes: "Parâmetros/Diversos" gives
        // pgcParâmetrosDiversos.
        t->setObjectName(QStringLiteral("pgc") + QString(caminho).remove(u' ').remove(u'/'));
        pai->addTab(t, nome);
        abas.insert(caminho, t);
        return t;
    };
    // Returns the form of a page path and builds what is missing on the way.
    // "Parâmetros/Diversos/Geral" makes the groups "Parâmetros" and "Parâmetros/Diversos", then a
    // scrolling page "Geral" inside the second.
    const auto formulario = [&](const QString& caminho) {
        if (QFormLayout* f = formularios.value(caminho))
            return f;
        const QStringList partes = caminho.split(u'/');
        QTabWidget* pai = pgc1;
        QString atual;
        // Stops before the last part, which is the page and not a group. With three parts, i takes
        // 0 and 1, and atual becomes "Parâmetros" and then "Parâmetros/Diversos". A path of one
        // part skips the loop and its page goes straight into pgc1.
        for (int i = 0; i + 1 < partes.size(); ++i) {
            atual += (i ? QStringLiteral("/") : QString()) + partes.at(i);
            pai = subAbas(pai, atual, partes.at(i));
        }
        auto* rolagem = new QScrollArea(pai);
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        auto* pagina = new QWidget(rolagem);
        pagina->setObjectName(QStringLiteral("ts") + QString(partes.constLast()).remove(u' '));
        auto* f = new QFormLayout(pagina);
        f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rolagem->setWidget(pagina);
        pai->addTab(rolagem, partes.constLast());
        formularios.insert(caminho, f);
        return f;
    };

    const auto campos = camposEmpresa();
    // The loop runs by index because an action button keeps the number of its entry, and acao
    // looks the entry up again with it.
    for (int i = 0; i < int(campos.size()); ++i) {
        const CampoEmpresa& c = campos[size_t(i)];
        QFormLayout* f = formulario(QString::fromUtf8(c.pagina));
        QWidget* pagina = f->parentWidget();
        QWidget* w = criaEditor(c, pagina);
        const QString coluna = QString::fromLatin1(c.coluna);
        // These columns are checked when the user leaves their box. The result can be dropped,
        // because a failing check shows its own message and brings the focus back itself.
        if (coluna == u"cnpj")
            platform::ui::onExit(w, [this] { (void)confereCnpj(); });
        else if (coluna == u"inscest")
            platform::ui::onExit(w, [this] { (void)confereInscricao(); });
        else if (coluna == u"telefone1")
            platform::ui::onExit(w, [this] { (void)confereFone(QStringLiteral("telefone1"), QStringLiteral("telefone1")); });
        else if (coluna == u"telefone2")
            platform::ui::onExit(w, [this] { (void)confereFone(QStringLiteral("telefone2"), QStringLiteral("telefone2")); });
        else if (coluna == u"fax")
            platform::ui::onExit(w, [this] { (void)confereFone(QStringLiteral("fax"), QStringLiteral("Fax")); });
        QWidget* linha = w;
        // A form row takes one field widget, so an editor with a button or a regime name beside it
        // is wrapped in a container first.
        if (c.acao != AcaoCampo::Nenhuma || coluna == u"regime_icms") {
            auto* caixa = new QWidget(pagina);
            auto* h = new QHBoxLayout(caixa);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            // The read-only box shows the name that mostraRegime finds for the code; it is not
            // bound to a column and is not stored.
            if (coluna == u"regime_icms") {
                edtNomeRegime = new platform::ui::Edit(caixa);
                edtNomeRegime->setObjectName(QStringLiteral("edtNomeRegime"));
                edtNomeRegime->setReadOnly(true);
                h->addWidget(edtNomeRegime, 2);
            }
            if (c.acao != AcaoCampo::Nenhuma) {
                auto* b = new QToolButton(caixa);
                b->setObjectName(QStringLiteral("btn") + coluna);
                b->setText(QStringLiteral("..."));
                connect(b, &QToolButton::clicked, this, [this, i] { platform::ui::guarded(this, [&] { acao(i); }); });
                h->addWidget(b);
                // Registered by column for botaoAcao, and below in m_comutados, so that the button
                // works only during an edit.
                m_botoes.insert(coluna, b);
                m_comutados << b;
            }
            linha = caixa;
        }
        f->addRow(QString::fromUtf8(c.legenda), linha);
    }

    // The logo on "Diversos / Geral"
    {
        // Gets the page the table has already made under this path, or makes it if no entry uses
        // it.
        QFormLayout* f = formulario(QStringLiteral("Parâmetros/Diversos/Geral"));
        QWidget* pagina = f->parentWidget();
        dbimgLogo = new platform::ui::DbImage(pagina);
        dbimgLogo->setObjectName(QStringLiteral("dbimgLogo"));
        dbimgLogo->setDataSource(dtsEmpresa);
        dbimgLogo->setDataField(QStringLiteral("logo"));
        dbimgLogo->setFixedSize(220, 120);
        dbimgLogo->setFrameShape(QFrame::Box);
        btnAdicionarImagem = botao(pagina, QStringLiteral("btnAdicionarImagem"), QStringLiteral("Adicionar imagem"),
                                   [this] { btnAdicionarImagemClick(); });
        btnLimpar = botao(pagina, QStringLiteral("btnLimpar"), QStringLiteral("Limpar"), [this] { btnLimparClick(); });
        auto* caixa = new QWidget(pagina);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(dbimgLogo);
        auto* v = new QVBoxLayout;
        v->addWidget(btnAdicionarImagem);
        v->addWidget(btnLimpar);
        v->addStretch();
        h->addLayout(v);
        h->addStretch();
        // Puts the logo in as the second row. On a page with fewer rows Qt appends it at the end
        // instead.
        f->insertRow(1, QStringLiteral("Logo"), caixa);
    }
    // The hand-made pages are added after the loop over the table, so they stand behind the
    // table's pages in the same group.
    subAbas(pgc1, QStringLiteral("Empresa"), QStringLiteral("Empresa"))
        ->addTab(paginaEnderecos(pgc1), QStringLiteral("Endereços de Entrega"));
    subAbas(pgc1, QStringLiteral("Parâmetros/Diversos"), QStringLiteral("Diversos"))
        ->addTab(paginaImpressoras(pgc1), QStringLiteral("Codigo Impressora"));
    pgc1->addTab(paginaLayouts(pgc1), QStringLiteral("Layout Telas Ajuda"));
    if (QTabWidget* empresa = abas.value(QStringLiteral("Empresa")))
        connect(empresa, &QTabWidget::currentChanged, this, [this](int i) {
            // Index 1 is the second sub-tab of "Empresa", so this depends on the page order in
            // camposEmpresa(). FormShow does not fill the regime name; opening this tab or
            // changing the combo does.
            if (i == 1)
                mostraRegime();
        });

    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { btnFecharClick(); });
    btnModificar = botao(this, QStringLiteral("btnModificar"), QStringLiteral("Modificar"), [this] { btnModificarClick(); });
    btnCancela = botao(this, QStringLiteral("btnCancela"), QStringLiteral("Cancela"), [this] { btnCancelaClick(); });
    btnSalvar = botao(this, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), [this] { btnSalvarClick(); });
    auto* barra = new QHBoxLayout;
    barra->addWidget(btnFechar);
    barra->addStretch();
    barra->addWidget(btnModificar);
    barra->addWidget(btnCancela);
    barra->addWidget(btnSalvar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pgc1, 1);
    lay->addLayout(barra);
}

// Builds the page of delivery addresses. It has its own query, buttons and lock
// (habilita_endereco), so an address can be edited and stored while the company row is not being
// edited.
QWidget* TfrmConf_Empresa::paginaEnderecos(QWidget* pai)
{
    auto* pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("tsEnderecos"));
    pgcEndereco = new QTabWidget(pagina);
    pgcEndereco->setObjectName(QStringLiteral("pgcEndereco"));
    auto* cadastrar = new QWidget(pgcEndereco);
    auto* form = new QGridLayout(cadastrar);
    // An empty mascara means that the box is limited by tamanho instead; the columns with a mask
    // take their limit from it.
    const struct {
        const char* legenda;
        const char* coluna;
        int tamanho;
        const char* mascara;
    } campos[] = {
        {"Razao Social", "razaosocial", 50, ""}, {"Fantasia", "fantasia", 50, ""},
        {"Fantasia Curto", "fantasia_curto", 20, ""}, {"Endereço", "endereco", 40, ""},
        {"Número", "numero", 5, ""}, {"Complemento", "complemento", 15, ""},
        {"Bairro", "bairro", 30, ""}, {"CEP", "cep", 8, ""},
        {"Cidade", "cidade", 30, ""}, {"UF", "uf", 2, ""},
        {"Telefone 1", "telefone1", 15, "!\\(99\\)9999-9999;0;_"}, {"Telefone 2", "telefone2", 15, "!\\(99\\)9999-9999;0;_"},
        {"Fax", "fax", 15, "!\\(99\\)9999-9999;0;_"}, {"Email", "email", 40, ""},
        {"Contato", "contato", 20, ""}, {"CNPJ", "cnpj", 14, "!99.999.999/9999-99;0;_"},
        {"IE", "inscest", 14, ""}, {"IM", "inscmun", 14, ""},
    };
    // The running number places two label and box pairs in each grid row. Number 5, "Complemento",
    // goes to row 2, with its label in column 2 and its box in column 3.
    int n = 0;
    for (const auto& c : campos) {
        auto* e = new platform::ui::DbEdit(cadastrar);
        e->setObjectName(QStringLiteral("edtEndereco_") + QString::fromLatin1(c.coluna));
        e->setDataSource(dsEmpresa_Endereco);
        e->setDataField(QString::fromLatin1(c.coluna));
        if (*c.mascara)
            e->setEditMask(QString::fromLatin1(c.mascara));
        else
            e->setMaxLength(c.tamanho);
        form->addWidget(new QLabel(QString::fromUtf8(c.legenda), cadastrar), n / 2, (n % 2) * 2);
        form->addWidget(e, n / 2, (n % 2) * 2 + 1);
        // The order of this list is used later: its first box takes the focus when an edit starts,
        // and leaving its last one stores the row. A new field at the end of the table would take
        // over that second part.
        m_camposEndereco << e;
        ++n;
    }
    // Leaving "IM" stores the row, as the register always did.
    platform::ui::onExit(m_camposEndereco.constLast(), [this] {
        if (m_ctx.dm.qryEmpresa_Endereco.isEditing())
            btnGravarEnderecoClick();
    });
    pgcEndereco->addTab(cadastrar, QStringLiteral("Cadastrar"));
    auto* visualizar = new QWidget(pgcEndereco);
    auto* lv = new QVBoxLayout(visualizar);
    dbgrdEnderecos = new platform::ui::DbGrid(visualizar);
    dbgrdEnderecos->setObjectName(QStringLiteral("dbgrdEnderecos"));
    dbgrdEnderecos->setDataSource(dsEmpresa_Endereco);
    lv->addWidget(dbgrdEnderecos);
    pgcEndereco->addTab(visualizar, QStringLiteral("Visualizar"));

    btnNovoEndereco = botao(pagina, QStringLiteral("btnNovoEndereco"), QStringLiteral("&Novo"), [this] { btnNovoEnderecoClick(); });
    btnModificarEndereco = botao(pagina, QStringLiteral("btnModificarEndereco"), QStringLiteral("&Modificar"),
                                 [this] { btnModificarEnderecoClick(); });
    btnExcluirEndereco = botao(pagina, QStringLiteral("btnExcluirEndereco"), QStringLiteral("&Excluir"),
                               [this] { btnExcluirEnderecoClick(); });
    btnGravarEndereco = botao(pagina, QStringLiteral("btnGravarEndereco"), QStringLiteral("&Gravar"),
                              [this] { btnGravarEnderecoClick(); });
    btnCancelaEndereco = botao(pagina, QStringLiteral("btnCancelaEndereco"), QStringLiteral("&Cancela"),
                               [this] { btnCancelaEnderecoClick(); });
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {btnNovoEndereco, btnModificarEndereco, btnExcluirEndereco, btnGravarEndereco, btnCancelaEndereco})
        barra->addWidget(b);
    barra->addStretch();
    auto* lay = new QVBoxLayout(pagina);
    lay->addWidget(pgcEndereco, 1);
    lay->addLayout(barra);
    return pagina;
}

// The three boxes are not bound to the query. btnAdicionarImpressoraClick copies them into a new
// row, and the grid shows the rows of qryCodigo_impressora.
QWidget* TfrmConf_Empresa::paginaImpressoras(QWidget* pai)
{
    auto* pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("tsCodigoImpressora"));
    auto* ds = new platform::ui::DataSource(pagina);
    ds->setDataset(&m_ctx.dm.qryCodigo_impressora);
    dbgrdImpressoras = new platform::ui::DbGrid(pagina);
    dbgrdImpressoras->setObjectName(QStringLiteral("dbgrdImpressoras"));
    dbgrdImpressoras->setDataSource(ds);
    dbgrdImpressoras->setColumns({{QStringLiteral("codigo"), QStringLiteral("Codigo"), 120},
                                  {QStringLiteral("numero_serie"), QStringLiteral("Numero Série"), 180},
                                  {QStringLiteral("modelo"), QStringLiteral("Modelo"), 180}});
    // The boxes join m_comutados, so they are unlocked together with the company row.
    const auto caixa = [&](const char* nome) {
        auto* e = new platform::ui::Edit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        m_comutados << e;
        return e;
    };
    edtCodigoImpressora = caixa("edtCodigoImpressora");
    edtNumeroSerie = caixa("edtNumeroSerie");
    edtModelo = caixa("edtModelo");
    btnAdicionarImpressora = botao(pagina, QStringLiteral("btnAdicionarImpressora"), QStringLiteral("Adicionar"),
                                   [this] { btnAdicionarImpressoraClick(); });
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Codigo"), pagina), 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Numero Série"), pagina), 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Modelo"), pagina), 0, 2);
    form->addWidget(edtCodigoImpressora, 1, 0);
    form->addWidget(edtNumeroSerie, 1, 1);
    form->addWidget(edtModelo, 1, 2);
    form->addWidget(btnAdicionarImpressora, 1, 3);
    auto* lay = new QVBoxLayout(pagina);
    lay->addLayout(form);
    lay->addWidget(dbgrdImpressoras, 1);
    return pagina;
}

// Builds the page that chooses a screen's columns: a table on the left, its fields in the middle,
// and on the right the columns shown, with caption, mask and width. The lists are filled by
// atualiza_campos and are not bound to a query.
QWidget* TfrmConf_Empresa::paginaLayouts(QWidget* pai)
{
    auto* pagina = new QWidget(pai);
    pagina->setObjectName(QStringLiteral("tsLayoutTelasAjuda"));
    // Takes the list member by reference and sets it, so each call must come before the member's
    // first use below.
    const auto grupo = [&](const QString& titulo, QListWidget*& lista, const char* nome) {
        auto* g = new QGroupBox(titulo, pagina);
        lista = new QListWidget(g);
        lista->setObjectName(QString::fromLatin1(nome));
        auto* l = new QVBoxLayout(g);
        l->addWidget(lista);
        return g;
    };
    QGroupBox* gTabelas = grupo(QStringLiteral("Tabelas"), lstTabelas, "lstTabelas");
    QGroupBox* gCampos = grupo(QStringLiteral("Lista de Campos"), lstCampos, "lstCampos");
    QGroupBox* gColunas = grupo(QStringLiteral("Colunas a serem exibidas"), lstColunas, "lstColunas");
    // The item's text is also the key: gradeEscolhida returns it, and the layout functions receive
    // it as the name of the screen.
    for (const FonteTela& f : fontesTelas())
        lstTabelas->addItem(f.tabela.toString());
    connect(lstTabelas, &QListWidget::currentRowChanged, this,
            [this] { platform::ui::guarded(this, [&] { atualiza_campos(); }); });
    // Qt sends itemClicked for a mouse click and not for setCurrentRow. When atualiza_campos
    // selects a row again, the three boxes therefore keep their text.
    connect(lstColunas, &QListWidget::itemClicked, this, [this] { platform::ui::guarded(this, [&] { lstColunasClick(); }); });

    // Makes one arrow button. All six join m_comutados and so follow the company edit; setas then
    // limits btnSobe and btnDesce further by the selected row.
    const auto pequeno = [&](const char* nome, const QString& texto, auto acao) {
        auto* b = new QToolButton(pagina);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        connect(b, &QToolButton::clicked, this, [this, acao] { platform::ui::guarded(this, acao); });
        m_comutados << b;
        return b;
    };
    btnAdiciona = pequeno("btnAdiciona", QStringLiteral(">"), [this] { btnAdicionaClick(); });
    btnAdicionaTodos = pequeno("btnAdicionaTodos", QStringLiteral(">>"), [this] { btnAdicionaTodosClick(); });
    btnRemove = pequeno("btnRemove", QStringLiteral("<"), [this] { btnRemoveClick(); });
    btnRemoveTodos = pequeno("btnRemoveTodos", QStringLiteral("<<"), [this] { btnRemoveTodosClick(); });
    btnSobe = pequeno("btnSobe", QStringLiteral("▲"), [this] { btnSobeClick(); });
    btnDesce = pequeno("btnDesce", QStringLiteral("▼"), [this] { btnDesceClick(); });
    auto* meio = new QVBoxLayout;
    meio->addStretch();
    for (QToolButton* b : {btnAdiciona, btnAdicionaTodos, btnRemove, btnRemoveTodos})
        meio->addWidget(b);
    meio->addStretch();
    auto* direita = new QVBoxLayout;
    direita->addStretch();
    direita->addWidget(btnSobe);
    direita->addWidget(btnDesce);
    direita->addStretch();

    edtDisplay = new platform::ui::Edit(gColunas);
    edtDisplay->setObjectName(QStringLiteral("edtDisplay"));
    edtDisplay->setMaxLength(20);
    cbbMascara = new QComboBox(gColunas);
    cbbMascara->setObjectName(QStringLiteral("cbbMascara"));
    cbbMascara->setEditable(true);
    // These are only suggestions, as the combo is editable. The first, empty entry stands for no
    // mask.
    cbbMascara->addItems({QString(), QStringLiteral("###,##0"), QStringLiteral("###,##0.0"), QStringLiteral("###,##0.00"),
                          QStringLiteral("###,##0.000"), QStringLiteral("!(99)9999-9999;0;_"),
                          QStringLiteral("!999.999.999-99;0;_"), QStringLiteral("!99.999.999/9999-99;0;_")});
    edtLargura = new platform::ui::Edit(gColunas);
    edtLargura->setObjectName(QStringLiteral("edtLargura"));
    edtLargura->setDigitsOnly(true);
    m_comutados << edtDisplay << cbbMascara << edtLargura;
    btnSalvarLayout = botao(gColunas, QStringLiteral("btnSalvarLayout"), QStringLiteral("Salvar"), [this] { btnSalvarLayoutClick(); });
    auto* caixas = new QFormLayout;
    caixas->addRow(QStringLiteral("Display"), edtDisplay);
    caixas->addRow(QStringLiteral("Mascara"), cbbMascara);
    caixas->addRow(QStringLiteral("Largura"), edtLargura);
    caixas->addRow(QString(), btnSalvarLayout);
    // The cast holds because grupo gives each of its boxes a QVBoxLayout. Another layout there
    // would have to be matched here.
    static_cast<QVBoxLayout*>(gColunas->layout())->addLayout(caixas);
    btnDefault = botao(pagina, QStringLiteral("btnDefault"), QStringLiteral("Default"), [this] { btnDefaultClick(); });

    auto* lay = new QHBoxLayout;
    lay->addWidget(gTabelas, 2);
    lay->addWidget(gCampos, 2);
    lay->addLayout(meio);
    lay->addWidget(gColunas, 3);
    lay->addLayout(direita);
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(lay, 1);
    v->addWidget(btnDefault, 0, Qt::AlignLeft);
    return pagina;
}

// The lookup is made in lower case while criaEditor stores the column as the table spells it, so
// columns in camposEmpresa() have to be in lower case. An unknown column gives null.
QWidget* TfrmConf_Empresa::editor(const QString& coluna) const
{
    return m_editores.value(coluna.toLower());
}

QToolButton* TfrmConf_Empresa::botaoAcao(const QString& coluna) const
{
    return m_botoes.value(coluna.toLower());
}

// The query's own state tells whether an edit is open, so there is no separate flag to keep in
// step with it.
bool TfrmConf_Empresa::editando() const
{
    return m_ctx.dm.qryEmpresa.isEditing();
}

// Any answer other than Ok counts as a no. Ok is preselected only when grava is true, so a quick
// Enter does not cancel an edit, delete an address or reset a layout.
bool TfrmConf_Empresa::confirma(const QString& pergunta, bool grava)
{
    return m_ctx.dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Question,
                             DialogButton::Ok | DialogButton::Cancel, grava ? DialogButton::Ok : DialogButton::Cancel)
        == DialogButton::Ok;
}

// Writes straight into the row being edited, past the editor. A caller that changes a visible
// column has to reload its editor afterwards, as acao and confereInscricao do.
void TfrmConf_Empresa::escreve(const QString& coluna, const QVariant& valor)
{
    m_ctx.dm.qryEmpresa.fieldByName(coluna).setValue(valor);
}

// The checks run while the focus is still moving to the next widget, which would take it back at
// once. The zero timer sets it after that move is done, and with w as its context the call is
// dropped if the widget is destroyed first.
void TfrmConf_Empresa::focaDepois(QWidget* w)
{
    if (w)
        QTimer::singleShot(0, w, [w] { w->setFocus(); });
}

// Runs the opening steps in a fixed order: queries first, then the widgets that read them.
// habilita(false) needs qryEmpresa open to decide which password boxes show the mask.
void TfrmConf_Empresa::FormShow()
{
    for (QTabWidget* t : findChildren<QTabWidget*>())
        t->setCurrentIndex(0);
    TDMDados& dm = m_ctx.dm;
    const auto abre = [](platform::db::Query& q, const QString& sql) {
        q.close();
        q.setSql(sql);
        q.open();
    };
    abre(dm.qryEmpresa, QStringLiteral("select * from empresa"));
    abre(dm.qryEmpresa_Endereco, QStringLiteral("select * from Empresa_Endereco"));
    abre(dm.qryMunicipio_IBGE, QStringLiteral("select * from municipio_ibge"));
    abre(dm.qryUF_IBGE, QStringLiteral("select * from uf_ibge"));
    abre(dm.qryModalidades_Pagamento, QStringLiteral("select * from modalidadepag"));
    // The condition 1=0 opens the query with its columns but without rows, so the grid starts
    // empty and fills with the printers added from then on.
    abre(dm.qryCodigo_impressora, QStringLiteral("select * from impressoras_codigo where 1=0"));
    // Reopened at each showing, so that entries added to these tables since the last one appear in
    // the combos.
    for (const auto& q : std::as_const(m_listas)) {
        q->close();
        q->open();
    }
    // Must follow the reopening above, since the lookup combos take their choices from those
    // queries.
    for (auto* lk : findChildren<platform::ui::DbLookupComboBox*>())
        lk->reload();
    dbgrdEnderecos->reload();
    dbgrdImpressoras->reload();
    habilita(false);
    habilita_endereco(false);
    // Refreshes the layout lists if a table was already selected; without one it returns at once.
    atualiza_campos();
}

// Switches between viewing and editing the company row, but only in the widgets. The callers
// change the query's state before calling it, because setas and the password boxes read the query
// here.
void TfrmConf_Empresa::habilita(bool valor)
{
    for (QWidget* w : std::as_const(m_comutados))
        w->setEnabled(valor);
    for (QPushButton* b : {btnSalvar, btnCancela, btnAdicionarImagem, btnLimpar})
        b->setEnabled(valor);
    btnModificar->setEnabled(!valor);
    btnFechar->setEnabled(!valor);
    // Done only when locking, so unlocking leaves the mask in the boxes until the user types.
    // Clearing the flags also forgets a password typed in an edit that was cancelled.
    if (!valor) {
        // the password boxes show whether a password is kept, never the password
        for (auto it = m_senhas.cbegin(); it != m_senhas.cend(); ++it) {
            const auto& q = m_ctx.dm.qryEmpresa;
            // The state of the query is tested before the field is read, so a closed query or a
            // database without a company row gives empty boxes.
            const bool guardada = q.isActive() && !q.isEmpty() && !q.fieldByName(it.key()).asString().isEmpty();
            it.value()->setText(guardada ? kMascaraSenha : QString());
            m_senhaMudou[it.key()] = false;
        }
    }
    // Has to come last: the loop above has just switched btnSobe and btnDesce with the rest, and
    // setas corrects them for the selected row.
    setas();
}

// The counterpart of habilita for the address page. It leaves the company row's widgets alone, and
// its callers start or end the edit on qryEmpresa_Endereco.
void TfrmConf_Empresa::habilita_endereco(bool valor)
{
    for (QWidget* w : std::as_const(m_camposEndereco))
        w->setEnabled(valor);
    btnGravarEndereco->setEnabled(valor);
    btnCancelaEndereco->setEnabled(valor);
    btnNovoEndereco->setEnabled(!valor);
    btnModificarEndereco->setEnabled(!valor);
    btnExcluirEndereco->setEnabled(!valor);
}

void TfrmConf_Empresa::btnModificarClick()
{
    auto& q = m_ctx.dm.qryEmpresa;
    if (!q.isActive())
        return;
    if (q.isEmpty()) {
        // a new database has no company row yet: this is its first one
        q.append();
        // A new row has no stored version, so the one left from an earlier edit must not go along
        // with it to gravaEmpresa.
        m_versao.clear();
    } else {
        // Taken just before the edit starts, so that it belongs to the row the user begins with.
        // btnSalvarClick hands it back to gravaEmpresa.
        m_versao = versaoEmpresa(m_ctx.dm.con1_config, q.fieldByName(QStringLiteral("id_empresa")).asInteger());
        q.edit();
    }
    habilita(true);
}

void TfrmConf_Empresa::btnCancelaClick()
{
    if (!editando() || !confirma(QStringLiteral("Deseja realmente cancelar?")))
        return;
    // Drops the company row's changes only. Addresses, printers and layouts stored meanwhile stay
    // stored.
    m_ctx.dm.qryEmpresa.cancel();
    habilita(false);
}

// Works in steps: passwords into the row, check, question, write. Each early return after the
// first leaves the edit open and the boxes unlocked, so the user can correct the data and press
// Salvar again.
void TfrmConf_Empresa::btnSalvarClick()
{
    auto& q = m_ctx.dm.qryEmpresa;
    if (!editando())
        return;
    // Done before the check, so that confereGravacaoEmpresa sees the row as it will be stored.
    // Boxes the user did not touch are skipped; otherwise the mask would be stored as the
    // password.
    for (auto it = m_senhas.cbegin(); it != m_senhas.cend(); ++it) {
        if (!m_senhaMudou.value(it.key()))
            continue;
        const QString digitada = it.value()->text();
        // A box that was emptied stores an empty text and so removes the password. Other text goes
        // through protect first, and the field receives the result and not what was typed.
        escreve(it.key(), digitada.isEmpty() ? QString()
                                             : m_ctx.dm.segredos().protect(digitada, platform::crypto::SecretKind::DatabaseValue));
    }
    // An empty text means that the row passed. The check comes before the question, so the user is
    // not asked to confirm a row that would be refused.
    if (const QString erro = confereGravacaoEmpresa(m_ctx.dm.con1_config, q); !erro.isEmpty()) {
        m_ctx.dialogs.showMessage(erro);
        return;
    }
    if (!confirma(QStringLiteral("Deseja realmente salvar?"), true))
        return;
    // Receives the version noted by btnModificarClick. A returned text is shown and the edit goes
    // on with everything that was typed.
    if (const QString erro = gravaEmpresa(m_ctx.dm.con1_config, q, m_versao); !erro.isEmpty()) {
        m_ctx.dialogs.showMessage(erro);
        return;
    }
    // The registers the cash desk and the PDV start from, where the company names none yet.
    try {
        (void)criaEmpresaInicial(m_ctx.dm.con1_config, {});
    } catch (const std::exception& e) {
        // The company row is already written at this point, so a failure here is only reported and
        // the window still goes back to viewing.
        m_ctx.dialogs.showMessage(shell::mensagemErro(e));
    }
    habilita(false);
    avisaNfseMunicipal();
}

// Tells the user which files a municipal provider still lacks. It runs after the save and only
// shows a message, so missing files do not stop the settings from being stored.
void TfrmConf_Empresa::avisaNfseMunicipal()
{
    const auto& q = m_ctx.dm.qryEmpresa;
    const QString provedor = q.fieldByName(QStringLiteral("provedor_nfse")).asString().trimmed().toUpper();
    // Without a provider, or with the national one, there are no municipal files to look for. The
    // name was trimmed and put in upper case above, so its spelling in the column does not matter.
    if (provedor.isEmpty() || provedor == u"PROPADRAONACIONAL")
        return;
    // The files beside the programs that a municipal town's notes need (the main program reads the same folder).
    const QString pasta = m_ctx.dm.pastaPrograma() + QStringLiteral("ArqINI/");
    // The same folder serves both path arguments. A town code that is empty or not a number is
    // passed as 0.
    const QString falta = fiscal::nfselegado::pnfsCidades::ConfiguracaoFaltante(
        pasta, pasta, q.fieldByName(QStringLiteral("id_municipio_ibge")).asString().trimmed().toInt());
    if (!falta.isEmpty())
        m_ctx.dialogs.showMessage(QStringLiteral("NFS-e municipal (%1): %2").arg(provedor, falta));
}

void TfrmConf_Empresa::btnFecharClick()
{
    close();
}

// Esc cancels an open edit, question included, and closes the window otherwise. It counts as
// handled even when the user declines the question; other keys are passed on.
bool TfrmConf_Empresa::onKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (editando())
        btnCancelaClick();
    else
        close();
    return true;
}

// Returns true outside an edit, because leaving the box while only viewing must not raise a
// message. During an edit a failing number shows the message and gets the focus back.
bool TfrmConf_Empresa::confereCnpj()
{
    if (!editando())
        return true;
    if (cnpjEmpresaValido(m_ctx.dm.qryEmpresa.fieldByName(QStringLiteral("cnpj")).asString().trimmed()))
        return true;
    m_ctx.dialogs.showMessage(QStringLiteral("Campo CNPJ inválido"));
    focaDepois(editor(QStringLiteral("cnpj")));
    return false;
}

// The number is checked against the state in uf, so the result depends on that column too. It may
// come back in another form, which then replaces what was typed.
bool TfrmConf_Empresa::confereInscricao()
{
    if (!editando())
        return true;
    auto& q = m_ctx.dm.qryEmpresa;
    const QString ie = q.fieldByName(QStringLiteral("inscest")).asString().trimmed();
    const InscricaoEstadual r = confereInscricaoEstadual(ie, q.fieldByName(QStringLiteral("uf")).asString().trimmed());
    if (!r.valida) {
        m_ctx.dialogs.showMessage(QStringLiteral("Campo IE inválido"));
        focaDepois(editor(QStringLiteral("inscest")));
        return false;
    }
    // Written only when the form differs. The editor is reloaded because escreve changes the field
    // and not the box.
    if (r.valor != ie) {
        escreve(QStringLiteral("inscest"), r.valor);
        if (auto* e = dynamic_cast<platform::ui::DbEdit*>(editor(QStringLiteral("inscest"))))
            e->reload();
    }
    return true;
}

// coluna finds the field and its editor, while qual is only passed on to confereTelefone. That
// function returns the message to show, or an empty text when the number is accepted.
bool TfrmConf_Empresa::confereFone(const QString& coluna, const QString& qual)
{
    if (!editando())
        return true;
    const QString erro = confereTelefone(m_ctx.dm.qryEmpresa.fieldByName(coluna).asString(), qual);
    if (erro.isEmpty())
        return true;
    m_ctx.dialogs.showMessage(erro);
    focaDepois(editor(coluna));
    return false;
}

void TfrmConf_Empresa::mostraRegime()
{
    const auto& q = m_ctx.dm.qryEmpresa;
    QString codigo;
    // During an edit the combo's own text is used; otherwise the stored column is. Without a row
    // the code stays empty and is passed to nomeRegime like that.
    if (auto* cb = dynamic_cast<QComboBox*>(editor(QStringLiteral("regime_icms"))); cb && editando())
        codigo = cb->currentText();
    else if (q.isActive() && !q.isEmpty())
        codigo = q.fieldByName(QStringLiteral("regime_icms")).asString();
    edtNomeRegime->setText(nomeRegime(codigo));
}

// Runs the button of one table entry. Most cases let the user pick something and write it into the
// row being edited; a pick that is cancelled usually leaves the column unchanged. The editor is
// reloaded at the end.
void TfrmConf_Empresa::acao(int indice)
{
    if (!editando())
        return;
    // buildUi took the index from the same table, so camposEmpresa() has to return its entries in
    // the same order at each call.
    const CampoEmpresa& c = camposEmpresa()[size_t(indice)];
    TDMDados& dm = m_ctx.dm;
    // Without a window factory this gives null. The dynamic_cast in the cases below then gives
    // null too, and the button does nothing.
    const auto janela = [this](const char* classe) {
        return m_ctx.janela ? m_ctx.janela(QString::fromLatin1(classe)) : nullptr;
    };
    const auto recarrega = [this](const char* coluna) {
        if (auto* e = dynamic_cast<platform::ui::DbEdit*>(editor(QString::fromLatin1(coluna))))
            e->reload();
    };
    switch (c.acao) {
    case AcaoCampo::Cep:
        if (auto* w = dynamic_cast<TfrmCons_CEP*>(janela("TfrmCons_CEP")); w && w->showModal() == platform::ui::ModalResult::Ok
            && dm.qryCEP.isActive() && !dm.qryCEP.isEmpty()) {
            QString cep = dm.qryCEP.fieldByName(QStringLiteral("cep")).asString();
            // Removes the first hyphen and the first dot: "12.345-678" becomes "12.345678" and
            // then "12345678". When the sign is missing the length is 0, so nothing is removed.
            cep.remove(cep.indexOf(u'-'), cep.contains(u'-') ? 1 : 0);
            cep.remove(cep.indexOf(u'.'), cep.contains(u'.') ? 1 : 0);
            escreve(QStringLiteral("cep"), cep);
        }
        break;
    case AcaoCampo::Municipio:
        if (auto* w = dynamic_cast<TfrmCons_Municipio_IBGE*>(janela("TfrmCons_Municipio_IBGE"));
            w && w->showModal() == platform::ui::ModalResult::Ok && !dm.qryMunicipio_IBGE.isEmpty()) {
            // The town and its state are written together so that they agree. The state's editor
            // is reloaded here, because the reload at the end covers only the column of the
            // pressed button.
            escreve(QStringLiteral("id_municipio_ibge"), dm.qryMunicipio_IBGE.fieldByName(QStringLiteral("CODIGO")).asString().toInt());
            escreve(QStringLiteral("id_uf_ibge"), w->codigoUf().toInt());
            recarrega("id_uf_ibge");
        }
        break;
    case AcaoCampo::Cliente:
        if (auto* w = dynamic_cast<TfrmCons_Clientes*>(janela("TfrmCons_Clientes"));
            w && w->showModal() == platform::ui::ModalResult::Ok && !dm.qryClientes.isEmpty())
            escreve(QStringLiteral("codigoclientedefault"), dm.qryClientes.fieldByName(QStringLiteral("id_cliente")).value());
        break;
    case AcaoCampo::TipoTitulo:
        if (auto* w = dynamic_cast<TfrmCons_Tipo_Titulo*>(janela("TfrmCons_Tipo_Titulo"))) {
            (void)w->showModal();   // either button: the current row is taken
            if (dm.qryTipos_Titulo.isActive() && !dm.qryTipos_Titulo.isEmpty())
                escreve(QStringLiteral("tipo_titulo_default"), dm.qryTipos_Titulo.fieldByName(QStringLiteral("codigo")).value());
        }
        break;
    case AcaoCampo::ProdutoOs:
        if (auto* w = dynamic_cast<TfrmCons_Produtos*>(janela("TfrmCons_Produtos"))) {
            (void)w->showModal();
            // The window's result is not used; produtoEscolhido() alone gives the value to write.
            escreve(QStringLiteral("id_produto_os"), w->produtoEscolhido());
        }
        break;
    case AcaoCampo::Certificado: {
        // The store is the folder of the certificate file named above, opened with its password.
        const QString caminho = dm.qryEmpresa.fieldByName(QStringLiteral("nfe_caminho_certificado")).asString().trimmed();
        // Without a path the program folder is searched. A folder is taken as it is and a file
        // gives its folder: "/dados/empresa.pfx" leads to "/dados".
        const QFileInfo info(caminho.isEmpty() ? dm.pastaPrograma() : caminho);
        fiscal::TDFeCertStore& store = fiscal::TDFeCertStore::Instancia();
        store.PastaPFX = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
        // The store calls this picker to let the user choose from the certificates found.
        store.Selecionar = escolheCertificado;
        // The box holds the real password only if it was typed in this edit. Otherwise it shows
        // the mask, and the stored value is decrypted instead.
        QString senha = m_senhas.value(QStringLiteral("nfe_senha_certificado"))->text();
        if (!m_senhaMudou.value(QStringLiteral("nfe_senha_certificado")))
            senha = dm.segredos().unprotect(dm.qryEmpresa.fieldByName(QStringLiteral("nfe_senha_certificado")).asString());
        fiscal::TDFeSSL ssl;
        ssl.setSSLCryptLib(fiscal::TSSLCryptLib::cryWinCrypt);
        ssl.setSenha(senha.toUtf8());
        const QString serie = ssl.SelecionarCertificado();
        // An empty serial number means that no certificate was chosen, and the column keeps its
        // value.
        if (!serie.isEmpty())
            escreve(QStringLiteral("nfe_serial_certificado"), serie);
        break;
    }
    case AcaoCampo::PastaLer:
    case AcaoCampo::PastaSalvar:
    case AcaoCampo::PastaAnexo: {
        const QString pasta = escolhePasta ? escolhePasta(c.acao == AcaoCampo::PastaAnexo ? QStringLiteral("Select a directory")
                                                                                          : QString())
                                           : QString();
        // The path is stored with a closing slash, added only when missing: "/dados/xml" becomes
        // "/dados/xml/". An empty answer leaves the column alone.
        if (!pasta.isEmpty())
            escreve(QString::fromLatin1(c.coluna), pasta.endsWith(u'/') ? pasta : pasta + u'/');
        break;
    }
    case AcaoCampo::CorPago:
    case AcaoCampo::CorVencido: {
        const QString coluna = QString::fromLatin1(c.coluna);
        const auto atual = platform::ui::colorFromText(dm.qryEmpresa.fieldByName(coluna).asString());
        // A stored text that is not a colour is passed on as an invalid QColor, which the picker
        // set in the constructor replaces with white.
        const auto cor = escolheCor ? escolheCor(atual.value_or(QColor())) : std::nullopt;
        if (cor)
            escreve(coluna, platform::ui::colorToText(*cor));
        break;
    }
    case AcaoCampo::Nenhuma:
        break;
    }
    // The cases write to the field and not to the box, so the box has to read it again. For
    // editors that are not a DbEdit this does nothing.
    recarrega(c.coluna);
}

void TfrmConf_Empresa::btnAdicionarImagemClick()
{
    if (!editando() || !escolheImagem)
        return;
    const QString arquivo = escolheImagem();
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    // Stops before the logo is touched, so a file that cannot be opened leaves the current picture
    // in place.
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir %1").arg(arquivo).toStdString());
    // The file's bytes go into the column as they are, without scaling or conversion.
    m_ctx.dm.qryEmpresa.fieldByName(QStringLiteral("logo")).setAsBytes(f.readAll());
    dbimgLogo->reload();
}

void TfrmConf_Empresa::btnLimparClick()
{
    if (!editando())
        return;
    // Null empties the column in the row being edited; the stored logo changes only with Salvar.
    m_ctx.dm.qryEmpresa.fieldByName(QStringLiteral("logo")).setValue(QVariant());
    dbimgLogo->reload();
}

void TfrmConf_Empresa::btnNovoEnderecoClick()
{
    m_ctx.dm.qryEmpresa_Endereco.append();
    // The boxes are unlocked and their page is brought to the front before the focus is set, as a
    // disabled box cannot take it.
    habilita_endereco(true);
    pgcEndereco->setCurrentIndex(0);
    m_camposEndereco.constFirst()->setFocus();
}

void TfrmConf_Empresa::btnModificarEnderecoClick()
{
    auto& q = m_ctx.dm.qryEmpresa_Endereco;
    // Without an address there is nothing to edit, and the page stays locked.
    if (!q.isActive() || q.isEmpty())
        return;
    q.edit();
    habilita_endereco(true);
    pgcEndereco->setCurrentIndex(0);
    m_camposEndereco.constFirst()->setFocus();
}

// Called by the button and also on leaving the "IM" box. If leaving the box has already stored the
// row, a call that follows finds no open edit and returns, so the row is not posted twice.
void TfrmConf_Empresa::btnGravarEnderecoClick()
{
    auto& q = m_ctx.dm.qryEmpresa_Endereco;
    if (!q.isEditing())
        return;
    // Only the company name is required here. An empty one, or one of blanks alone, keeps the edit
    // open.
    if (q.fieldByName(QStringLiteral("razaosocial")).asString().trimmed().isEmpty()) {
        m_ctx.dialogs.showMessage(QStringLiteral("Campo Razão Social obrigatório"));
        return;
    }
    q.post();
    habilita_endereco(false);
    dbgrdEnderecos->reload();
}

void TfrmConf_Empresa::btnCancelaEnderecoClick()
{
    auto& q = m_ctx.dm.qryEmpresa_Endereco;
    if (!confirma(QStringLiteral("Deseja realmente cancelar?")))
        return;
    // The page is locked again in either case, but cancel is called only on an open edit.
    if (q.isEditing())
        q.cancel();
    habilita_endereco(false);
}

void TfrmConf_Empresa::btnExcluirEnderecoClick()
{
    auto& q = m_ctx.dm.qryEmpresa_Endereco;
    // The question comes last in the test, so it is not asked when the list is empty.
    if (!q.isActive() || q.isEmpty() || !confirma(QStringLiteral("Deseja realmente deletar")))
        return;
    q.del();
    dbgrdEnderecos->reload();
}

// Adds one printer from the three boxes and posts it at once, apart from Salvar, so Cancela does
// not take it back. The boxes are then emptied for the next one.
void TfrmConf_Empresa::btnAdicionarImpressoraClick()
{
    auto& q = m_ctx.dm.qryCodigo_impressora;
    if (!q.isActive())
        q.open();
    q.append();
    q.fieldByName(QStringLiteral("codigo")).setAsString(edtCodigoImpressora->text());
    q.fieldByName(QStringLiteral("numero_serie")).setAsString(edtNumeroSerie->text());
    q.fieldByName(QStringLiteral("modelo")).setAsString(edtModelo->text());
    q.post();
    for (auto* e : {edtCodigoImpressora, edtNumeroSerie, edtModelo})
        e->clear();
    dbgrdImpressoras->reload();
}

// An empty text means that no table is selected; the layout methods test for it before they read
// or change a layout.
QString TfrmConf_Empresa::gradeEscolhida() const
{
    return lstTabelas->currentItem() ? lstTabelas->currentItem()->text() : QString();
}

// Turns the selected line into the id of its database row through m_idsLinhas. The result 0 stands
// for no selection, and callers test it as false.
int TfrmConf_Empresa::linhaEscolhida() const
{
    const int i = lstColunas->currentRow();
    return i >= 0 && i < m_idsLinhas.size() ? m_idsLinhas.at(i) : 0;
}

// Reads the fields and columns of the selected table again. The methods that add, remove or move
// columns call it after changing the database, so the lists show what is stored.
void TfrmConf_Empresa::atualiza_campos()
{
    const QString grade = gradeEscolhida();
    if (grade.isEmpty())
        return;
    // The field source first: a query the database refuses leaves both lists as they were.
    const QStringList campos = camposFonte(m_ctx.dm.con1_config, grade);
    // Both reads come before the first clear, so an exception in either leaves the lists and the
    // ids unchanged.
    const QList<LinhaTela> linhas = linhasTela(m_ctx.dm.con1_config, grade);
    // Remembered because clear() drops the selection.
    const int atual = lstColunas->currentRow();
    lstCampos->clear();
    lstCampos->addItems(campos);
    lstColunas->clear();
    // The ids are cleared and filled together with lstColunas, so line i of the list belongs to
    // entry i here. linhaEscolhida relies on that.
    m_idsLinhas.clear();
    for (const LinhaTela& l : linhas) {
        lstColunas->addItem(l.campo);
        m_idsLinhas << l.id;
    }
    if (atual >= 0 && atual < lstColunas->count())
        lstColunas->setCurrentRow(atual);
    setas();
}

void TfrmConf_Empresa::setas()
{
    // The arrows do not exist until paginaLayouts has made them, so an earlier call must do
    // nothing.
    if (!btnSobe)
        return;
    const int i = lstColunas->currentRow();
    btnSobe->setEnabled(editando() && i > 0);
    btnDesce->setEnabled(editando() && i >= 0 && i + 1 < lstColunas->count());
}

void TfrmConf_Empresa::lstColunasClick()
{
    const int id = linhaEscolhida();
    // The values are read from the database again and matched by id, as the list itself holds only
    // the field names.
    for (const LinhaTela& l : linhasTela(m_ctx.dm.con1_config, gradeEscolhida())) {
        if (l.id != id)
            continue;
        edtDisplay->setText(l.campo_exibicao);
        cbbMascara->setCurrentText(l.mascara);
        // A width of 0 is shown as an empty box. btnSalvarLayoutClick turns an empty box back into
        // 0, so the two directions match.
        edtLargura->setText(l.largura ? QString::number(l.largura) : QString());
    }
    setas();
}

void TfrmConf_Empresa::btnAdicionaClick()
{
    if (gradeEscolhida().isEmpty() || !lstCampos->currentItem())
        return;
    // Uses the same function as btnAdicionaTodosClick, with a list of one field.
    adicionaCampos(m_ctx.dm.con1_config, gradeEscolhida(), {lstCampos->currentItem()->text()});
    atualiza_campos();
}

void TfrmConf_Empresa::btnAdicionaTodosClick()
{
    if (gradeEscolhida().isEmpty())
        return;
    // Collected from the list as shown, so the fields are passed on in the order of the screen.
    QStringList todos;
    for (int i = 0; i < lstCampos->count(); ++i)
        todos << lstCampos->item(i)->text();
    adicionaCampos(m_ctx.dm.con1_config, gradeEscolhida(), todos);
    atualiza_campos();
}

void TfrmConf_Empresa::btnRemoveClick()
{
    // The id 0 is false here, so without a selected column nothing is removed.
    if (const int id = linhaEscolhida()) {
        removeLinha(m_ctx.dm.con1_config, id);
        atualiza_campos();
    }
}

void TfrmConf_Empresa::btnRemoveTodosClick()
{
    if (gradeEscolhida().isEmpty())
        return;
    // Works on the whole screen by its name, so no column has to be selected.
    removeTodas(m_ctx.dm.con1_config, gradeEscolhida());
    atualiza_campos();
}

void TfrmConf_Empresa::btnSobeClick()
{
    const int i = lstColunas->currentRow();
    if (const int id = linhaEscolhida(); id && i > 0) {
        sobe(m_ctx.dm.con1_config, gradeEscolhida(), id);
        atualiza_campos();
        lstColunas->setCurrentRow(int(m_idsLinhas.indexOf(id)));
        // Called again because the selection has moved since atualiza_campos set the arrows.
        setas();
    }
}

void TfrmConf_Empresa::btnDesceClick()
{
    const int i = lstColunas->currentRow();
    if (const int id = linhaEscolhida(); id && i + 1 < lstColunas->count()) {
        desce(m_ctx.dm.con1_config, gradeEscolhida(), id);
        atualiza_campos();
        // As in btnSobeClick, the moved column is found by its id, so repeated clicks carry the
        // same column further down.
        lstColunas->setCurrentRow(int(m_idsLinhas.indexOf(id)));
        setas();
    }
}

void TfrmConf_Empresa::btnSalvarLayoutClick()
{
    // The lists are not read again, because they show only field names and these three values do
    // not appear there. A width that is empty or not a number is stored as 0.
    if (const int id = linhaEscolhida())
        gravaLinha(m_ctx.dm.con1_config, id, edtDisplay->text(), cbbMascara->currentText(), edtLargura->text().toInt());
}

void TfrmConf_Empresa::btnDefaultClick()
{
    // Resetting replaces the layout of the whole screen, so unlike the arrow buttons it asks
    // first.
    if (gradeEscolhida().isEmpty()
        || !confirma(QStringLiteral("Deseja realmente resetar as configurações da tela?")))
        return;
    layoutPadrao(m_ctx.dm.con1_config, gradeEscolhida());
    atualiza_campos();
}

} // namespace kiv::conf_tool::ui
