#include "comun/basesprueba.h"
#include "comun/columna.h"

#include "store/basedelprograma.h"
#include "store/conexionqt.h"
#include "store/direccionbd.h"
#include "store/semejanza.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ConexionEnMotor = ::testing::TestWithParam<Motor>;

TEST_P(ConexionEnMotor, CamposPorNombreSinMayusculasNulosFechasYErrores)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    const QDateTime sello(QDate(2024, 2, 29), QTime(13, 5, 7, 123));
    c.Ejecutar(QStringLiteral("Insert Into cceAsientos (AsiEmpresa, AsiEstado, AsiFechaAsiento, AsiFechaModificado, AsiLeyenda, AsiTipo)"
                              " Values (?, ?, ?, ?, ?, ?)"),
               {1, 1, Conexion::ValorFecha(sello.date()), Conexion::ValorFechaHora(sello), QStringLiteral("Apertura"), QVariant()});

    auto rs = c.Abrir(QStringLiteral("Select * From cceAsientos"));
    ASSERT_FALSE(rs->Fin());
    EXPECT_EQ(rs->Texto(QStringLiteral("asileyenda")), QStringLiteral("Apertura"));
    EXPECT_EQ(rs->Entero(QStringLiteral("ASIESTADO")), 1);
    EXPECT_TRUE(rs->EsNulo(QStringLiteral("AsiTipo")));
    EXPECT_EQ(rs->Fecha(QStringLiteral("AsiFechaAsiento")), sello.date());
    EXPECT_EQ(rs->FechaHora(QStringLiteral("AsiFechaModificado")), QDateTime(sello.date(), sello.time(), Qt::UTC));
    EXPECT_EQ(rs->FechaHoraEn(rs->IndiceCampo(QStringLiteral("AsiFechaModificado"))), QDateTime(sello.date(), sello.time(), Qt::UTC));
    EXPECT_THROW(rs->Entero(QStringLiteral("AsiTipo")), ErrorBaseDatos); // NULL into a number
    EXPECT_THROW(rs->Campo(QStringLiteral("NoExiste")), ErrorBaseDatos);
    rs->MoverSiguiente();
    EXPECT_TRUE(rs->Fin());
    EXPECT_THROW(rs->MoverSiguiente(), ErrorBaseDatos);
    EXPECT_THROW(rs->Campo(0), ErrorBaseDatos); // no row to read past the end

    // Typed reads by position, as a fill of the grid makes them.
    auto tipados = c.Abrir(QStringLiteral("Select '12.50', 2.5, Null, -7, 'x', 9007199254740993"));
    EXPECT_EQ(tipados->NumeroEn(0), 12.5);
    EXPECT_EQ(tipados->EnteroEn(0), 13);
    EXPECT_EQ(tipados->EnteroEn(1), 3);
    EXPECT_EQ(tipados->NumeroEn(1), 2.5);
    EXPECT_TRUE(tipados->NuloEn(2));
    EXPECT_FALSE(tipados->NuloEn(3));
    EXPECT_EQ(tipados->EnteroEn(2), 0);
    EXPECT_EQ(tipados->NumeroEn(2), 0);
    EXPECT_EQ(tipados->EnteroEn(3), -7);
    EXPECT_EQ(tipados->NumeroEn(3), -7);
    EXPECT_EQ(tipados->NumeroEn(4), 0);
    EXPECT_EQ(tipados->EnteroEn(5), 9007199254740993); // past a double's integers
    EXPECT_THROW(tipados->EnteroEn(6), ErrorBaseDatos);
    tipados->MoverSiguiente();
    EXPECT_THROW(tipados->NuloEn(0), ErrorBaseDatos);
    const auto sinTabla = ErrorDe([&] { c.Abrir(QStringLiteral("Select * From NoHayTabla")); });
    ASSERT_TRUE(sinTabla);
    EXPECT_TRUE(sinTabla->descripcion().contains(QStringLiteral("nohaytabla"), Qt::CaseInsensitive)) << sinTabla->what();

    // A database that takes no writes is said in the program's words, with no number.
    c.Ejecutar(GetParam() == Motor::SQLite ? QStringLiteral("PRAGMA query_only = ON")
                                           : QStringLiteral("Set Session Characteristics As Transaction Read Only"));
    const auto soloLectura = ErrorDe([&] { c.Ejecutar(QStringLiteral("Delete From cceAsientos")); });
    ASSERT_TRUE(soloLectura);
    EXPECT_EQ(soloLectura->descripcion(), QStringLiteral("La base de datos no admite cambios (es de solo lectura para este usuario): no se grabó nada."));
    EXPECT_EQ(soloLectura->numero(), -1);
}

// A transaction inside another is a savepoint: undoing it keeps the outer work, even after
// an error of the engine inside it; nothing is written until the outermost one is confirmed.
TEST_P(ConexionEnMotor, TransaccionesAnidadas)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    auto libro = [&c](int codigo) {
        c.Ejecutar(QStringLiteral("Insert Into genLibros (LibCodigo, LibNombre) Values (?, 'Libro')"), {codigo});
    };
    auto libros = [&c] { return Columna(c, QStringLiteral("Select LibCodigo From genLibros Order By LibCodigo")); };
    {
        Transaccion afuera(c);
        libro(1);
        {
            Transaccion adentro(c);
            libro(2);
            EXPECT_THROW(libro(2), ErrorBaseDatos);
        }
        {
            Transaccion adentro(c);
            libro(3);
            adentro.Confirmar();
        }
        afuera.Confirmar();
    }
    EXPECT_EQ(libros(), (QStringList{"1", "3"}));
    {
        Transaccion afuera(c);
        Transaccion adentro(c);
        libro(4);
        adentro.Confirmar();
    }
    EXPECT_EQ(libros(), (QStringList{"1", "3"}));
}

// Texts adapted to the engine keep their meaning there. The same patterns find the same
// legends on both engines: the case of every letter is folded (accented ones and "ñ" too),
// accents are not. Top inside a subquery takes the latest rows by id.
TEST_P(ConexionEnMotor, TextosAdaptadosCorrenEnElMotor)
{
    BaseDePrueba base(GetParam(), BaseDePrueba::Contenido::Esquema);
    Conexion &c = base.conexion();
    c.Ejecutar(QStringLiteral("Insert Into cceAsientos (AsiEmpresa, AsiEstado, AsiFechaAsiento, AsiLeyenda) Values"
                              " (1, 1, '2025-01-01', 'Caja chica ref. 12'), (1, 1, '2025-01-01', 'Banco'),"
                              " (1, 1, '2025-01-01', 'Área de ventas'), (1, 1, '2025-01-01', 'ÁREA COMÚN'),"
                              " (1, 1, '2025-01-01', 'area sin tilde'), (1, 9, '2025-01-01', 'Ñandú y Cía.')"));
    const struct
    {
        QString donde;
        QStringList leyendas;
    } casos[] = {
        {QStringLiteral("AsiLeyenda Like 'área%'"), {QStringLiteral("ÁREA COMÚN"), QStringLiteral("Área de ventas")}},
        {QStringLiteral("AsiLeyenda Like 'area%'"), {QStringLiteral("area sin tilde")}},
        {QStringLiteral("AsiLeyenda Like 'ñandÚ%'"), {QStringLiteral("Ñandú y Cía.")}},
        {QStringLiteral("AsiLeyenda Like '_anco'"), {QStringLiteral("Banco")}},
        {QStringLiteral("AsiID IN (Select Top 2 AsiID From cceAsientos Where AsiEstado <> 9 Order By AsiID Desc)"),
         {QStringLiteral("area sin tilde"), QStringLiteral("ÁREA COMÚN")}},
    };
    for (const auto &caso : casos) {
        QStringList leyendas = Columna(c, QStringLiteral("Select AsiLeyenda From cceAsientos Where ") + caso.donde);
        leyendas.sort();
        QStringList esperadas = caso.leyendas;
        esperadas.sort();
        EXPECT_EQ(leyendas, esperadas) << caso.donde.toStdString();
    }
}

INSTANCIAR_EN_MOTORES(ConexionEnMotor);

// A PostgreSQL address: the password written in it or as ?password=, percent-decoded; the
// socket folder as host; a schema that is a plain name only; and no password shown back.
TEST(DireccionBD, LeerEsquemaValidoYLoQueSeMuestra)
{
    auto partes = [](const char *direccion) {
        const DireccionBD d = DireccionBD::Leer(QString::fromUtf8(direccion));
        return QStringList{NombreMotor(d.motor), d.archivo, d.usuario, d.clave, d.servidor, QString::number(d.puerto), d.base, d.esquema};
    };
    EXPECT_EQ(partes(" /tmp/mis datos.sqlite "), (QStringList{"SQLite", "/tmp/mis datos.sqlite", "", "", "", "5432", "", ""}));
    EXPECT_EQ(partes("postgresql://ana:se%23cre%40ta@db.local:5433/libros?schema=contab"),
              (QStringList{"PostgreSQL", "", "ana", "se#cre@ta", "db.local", "5433", "libros", "contab"}));
    EXPECT_EQ(partes("postgres://ana@/pruebas?host=/tmp/pg%20sock&port=54329&password=p%40ss"),
              (QStringList{"PostgreSQL", "", "ana", "p@ss", "/tmp/pg sock", "54329", "pruebas", ""}));

    for (const char *bueno : {"", "public", "_contab_2026", "año"})
        EXPECT_TRUE(DireccionBD::EsquemaValido(QString::fromUtf8(bueno))) << bueno;
    for (const char *malo : {"public;dbname=otra", "2026", "a b", "a-b", "x'"})
        EXPECT_FALSE(DireccionBD::EsquemaValido(QString::fromUtf8(malo))) << malo;
    const QString inyectada = QStringLiteral("postgresql://ana@localhost/libros?schema=public;dbname=otra");
    const auto esquema = ErrorDe([&] { ConexionQt::Abrir(DireccionBD::Leer(inyectada)); });
    ASSERT_TRUE(esquema);
    EXPECT_TRUE(esquema->descripcion().contains(QStringLiteral("no es un nombre válido"))) << esquema->what();

    const QString visible = DireccionVisible(QStringLiteral("postgresql://ana:secreta@srv/libros?password=otra&schema=contab"));
    EXPECT_FALSE(visible.contains(QStringLiteral("secreta")) || visible.contains(QStringLiteral("otra"))) << visible.toStdString();
    EXPECT_TRUE(visible.contains(QStringLiteral("schema=contab"))) << visible.toStdString();
}

// The matcher alone: wildcards that have to go back, the escape, and what is no match.
TEST(Semejanza, ComodinesEscapeYMayusculas)
{
    const struct
    {
        const char *patron, *texto;
        char escape;
        bool coincide;
    } casos[] = {
        {"a%b%c", "aXbYbZc", 0, true},  {"a%b%c", "aXbYbZ", 0, false}, {"%aab", "aaab", 0, true},
        {"_", "", 0, false},            {"", "", 0, true},             {"%", "", 0, true},
        {"a_c", "abc", 0, true},        {"a_c", "ac", 0, false},       {"100!%", "100%", '!', true},
        {"100!%", "1000", '!', false},  {"a!_b", "a_b", '!', true},    {"a!_b", "axb", '!', false},
        {"ÁRBOL", "árbol", 0, true},    {"arbol", "árbol", 0, false},  {"%ÑU", "baño ñu", 0, true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CoincideLike(QString::fromUtf8(c.patron), QString::fromUtf8(c.texto), c.escape ? QChar(c.escape) : QChar()), c.coincide)
            << c.patron << " " << c.texto;
}

TEST(ConexionQt, LoQueNoSePuedeAbrir)
{
    QTemporaryDir carpeta;
    const QString falta = carpeta.filePath(QStringLiteral("no-existe.sqlite"));
    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(falta)), ErrorBaseDatos);
    EXPECT_FALSE(QFile::exists(falta)); // refusing must not leave an empty database behind

    const QString basura = carpeta.filePath(QStringLiteral("basura.sqlite"));
    QFile f(basura);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(basura)), ErrorBaseDatos);

    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(carpeta.filePath(QStringLiteral("no/hay/carpeta.sqlite"))), true),
                 ErrorBaseDatos);

    // A file removed while it is open takes no more writes: they would go nowhere.
    const QString borrada = carpeta.filePath(QStringLiteral("borrada.sqlite"));
    auto abierta = ConexionQt::Abrir(DireccionBD::Leer(borrada), true);
    abierta->Ejecutar(QStringLiteral("Create Table t (a Integer)"));
    ASSERT_TRUE(QFile::remove(borrada));
    EXPECT_THROW({ Transaccion escritura(*abierta); }, ErrorBaseDatos);
    // Nobody listens on this socket folder: the refusal comes back as an error.
    EXPECT_THROW(ConexionQt::Abrir(DireccionBD::Leer(QStringLiteral("postgresql://nadie@/nada?host=") + carpeta.path()
                                                     + QStringLiteral("&port=1"))),
                 ErrorBaseDatos);
}

// Rows read straight from the engine: values bound as the driver binds them find the same
// rows, columns come back typed as the driver gives them, and a read that meets the file held
// by another session says so instead of hanging.
TEST(ConexionSQLite, LecturaDirectaLigaTiposYDiceOcupada)
{
    QTemporaryDir carpeta;
    DireccionBD direccion = DireccionBD::Leer(carpeta.filePath(QStringLiteral("tipos.sqlite")));
    direccion.esperaBloqueoMs = 100;
    auto c = ConexionQt::Abrir(direccion, true);
    c->Ejecutar(QStringLiteral("Create Table t (n Integer, x Real, s Text, b Blob, f Text)"));
    const QDateTime momento(QDate(2025, 3, 1), QTime(9, 30, 15, 250), Qt::UTC);
    const QVariantList fila{true, 2.5, QStringLiteral("cañería «año»"), QByteArray("\x00\x01z", 3), momento};
    c->Ejecutar(QStringLiteral("Insert Into t Values (?, ?, ?, ?, ?)"), fila);
    c->Ejecutar(QStringLiteral("Insert Into t Values (Null, Null, Null, Null, Null)"));

    auto rs = c->Abrir(QStringLiteral("Select n, x, s, b, f From t Where n = ? And x = ? And s = ? And b = ? And f = ?"), fila);
    ASSERT_FALSE(rs->Fin());
    EXPECT_EQ(rs->CantidadCampos(), 5);
    EXPECT_EQ(rs->NombreCampo(2), QStringLiteral("s"));
    EXPECT_EQ(rs->IndiceCampo(QStringLiteral("F")), 4);
    EXPECT_EQ(rs->IndiceCampo(QStringLiteral("g")), -1);
    EXPECT_EQ(rs->Campo(0), QVariant(qlonglong(1)));
    EXPECT_EQ(rs->Campo(1), QVariant(2.5));
    EXPECT_EQ(rs->Campo(QStringLiteral("S")), QVariant(QStringLiteral("cañería «año»")));
    EXPECT_EQ(rs->Campo(3), QVariant(QByteArray("\x00\x01z", 3)));
    EXPECT_EQ(rs->Texto(QStringLiteral("f")), QStringLiteral("2025-03-01T09:30:15.250Z"));
    EXPECT_THROW(rs->Campo(5), ErrorBaseDatos);
    rs->MoverSiguiente();
    EXPECT_TRUE(rs->Fin());
    EXPECT_THROW(rs->Campo(0), ErrorBaseDatos);

    rs = c->Abrir(QStringLiteral("Select n, s From t Where n Is Null And s Is ?"), {QVariant(QMetaType(QMetaType::QString))});
    ASSERT_FALSE(rs->Fin());
    EXPECT_TRUE(rs->EsNulo(QStringLiteral("n")));
    EXPECT_TRUE(rs->Campo(1).isNull());
    rs->Cerrar();
    EXPECT_TRUE(rs->Fin());
    EXPECT_THROW(c->Abrir(QStringLiteral("Select * From t Where n = ?")), ErrorBaseDatos); // a value missing


    // Another session holds the file whole: the read waits its time and is refused as busy.
    auto otra = ConexionQt::Abrir(direccion);
    otra->Ejecutar(QStringLiteral("Begin Exclusive"));
    const auto ocupada = ErrorDe([&] { c->Abrir(QStringLiteral("Select count(*) From t")); });
    ASSERT_TRUE(ocupada);
    EXPECT_EQ(ocupada->causa(), ErrorBaseDatos::Causa::Ocupada) << ocupada->what();
    otra->Ejecutar(QStringLiteral("Rollback"));
    EXPECT_EQ(c->Abrir(QStringLiteral("Select count(*) From t"))->Campo(0).toInt(), 2);
}

// Rows read from libpq under the driver: every type comes back as the driver gives it, values
// are bound as it binds them, errors carry its numbers, a lock held too long is a busy
// database, and statements run while a result is still being read leave its rows whole.
TEST(ConexionPostgreSQL, LecturaDirectaComoElControlador)
{
    if (MotoresDePrueba().back() != Motor::PostgreSQL)
        GTEST_SKIP() << "sin servidor PostgreSQL de prueba (ASIENTOS_TEST_PG)";
    BaseDePrueba base(Motor::PostgreSQL, BaseDePrueba::Contenido::Vacia);
    DireccionBD direccion = DireccionBD::Leer(base.direccion());
    direccion.esperaBloqueoMs = 200;
    auto c = ConexionQt::Abrir(direccion);
    c->ModoCompartido();
    QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("referencia"));
    qt.setDatabaseName(direccion.base);
    qt.setHostName(direccion.servidor);
    qt.setPort(direccion.puerto);
    qt.setUserName(direccion.usuario);
    qt.setPassword(direccion.clave);
    qt.setConnectOptions(QStringLiteral("options=-csearch_path=") + direccion.esquema);
    qt.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(qt.open()) << qt.lastError().text().toStdString();
    auto delControlador = [&](const QString &sql, const QVariantList &valores) {
        QSqlQuery q(qt);
        q.setForwardOnly(true);
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : valores)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        QVariantList fila;
        for (int i = 0; i < q.record().count(); ++i)
            fila << q.value(i);
        return fila;
    };
    auto comparar = [&](const QString &sql, const QVariantList &valores = {}) {
        const QVariantList esperada = delControlador(sql, valores);
        auto rs = c->Abrir(sql, valores);
        ASSERT_FALSE(rs->Fin()) << sql.toStdString();
        ASSERT_EQ(rs->CantidadCampos(), esperada.size());
        for (int i = 0; i < esperada.size(); ++i) {
            const QVariant v = rs->Campo(i);
            const std::string donde = QStringLiteral("%1, columna %2").arg(sql).arg(i).toStdString();
            EXPECT_EQ(v.metaType(), esperada[i].metaType()) << donde << " " << v.typeName();
            EXPECT_EQ(v.isNull(), esperada[i].isNull()) << donde;
            EXPECT_EQ(v, esperada[i]) << donde;
            if (v.typeId() == QMetaType::QDateTime) {
                EXPECT_EQ(v.toDateTime().timeSpec(), esperada[i].toDateTime().timeSpec()) << donde;
                const QDateTime sello = rs->FechaHoraEn(i);
                EXPECT_EQ(sello, FechaHoraDeValor(esperada[i])) << donde;
                EXPECT_EQ(sello.timeSpec(), FechaHoraDeValor(esperada[i]).timeSpec()) << donde;
            }
            EXPECT_EQ(rs->NuloEn(i), esperada[i].isNull()) << donde;
        }
    };
    comparar(QStringLiteral("Select 1::int2 As Chico, -2::int4, 3::int8, -4::int8, 4.50::numeric, 1.5::float4, '-Infinity'::float8,"
                            " 'x'::text, 'y'::varchar(3), 'z'::char(3), 'ñandú', true, false, '2024-02-29'::date,"
                            " '2024-02-29 13:05:07'::timestamp, '2024-02-29 13:05:07.12'::timestamp,"
                            " '2024-02-29 13:05:07.123456'::timestamp, '2024-02-29 13:05:07.5+03'::timestamptz,"
                            " '13:05:07'::time, '\\x00ff'::bytea, 7::oid"));
    comparar(QStringLiteral("Select Null::int2, Null::int8, Null::numeric, Null::float8, Null::text, Null::bool, Null::date,"
                            " Null::timestamp, Null::time, Null::bytea, Null"));
    const QVariantList valores{5, qlonglong(-6), 2.5, true, QStringLiteral("can'ería «año» ?"), QVariant(QMetaType(QMetaType::QString)),
                               QDate(2024, 2, 29), QByteArray("\x00\x01z", 3)};
    comparar(QStringLiteral("Select ?, ? + 1, ?::float8, ?, '?' || ?, ?::text Is Null, ?::date, ?::bytea"), valores);

    // Numbers of the engine's errors as the driver's path gives them; a row held by another
    // session past the wait is a busy database.
    QSqlQuery division(qt);
    division.exec(QStringLiteral("Select 1/0"));
    const auto cero = ErrorDe([&] { c->Abrir(QStringLiteral("Select 1/0")); });
    ASSERT_TRUE(cero);
    EXPECT_EQ(cero->numero(), division.lastError().nativeErrorCode().toInt());
    EXPECT_EQ(cero->numero(), 22012);
    c->Ejecutar(QStringLiteral("Create Table t (n int8 Primary Key, s text)"));
    c->Ejecutar(QStringLiteral("Insert Into t Select g, Case When g % 7 > 0 Then 'fila ' || g End From generate_series(1, 3000) g"));
    QSqlQuery traba(qt);
    ASSERT_TRUE(traba.exec(QStringLiteral("Begin")) && traba.exec(QStringLiteral("Select n From t Where n = 1 For Update")));
    const auto ocupada = ErrorDe([&] { c->Abrir(QStringLiteral("Select n From t Where n = ? For Update"), {1}); });
    ASSERT_TRUE(ocupada);
    EXPECT_EQ(ocupada->causa(), ErrorBaseDatos::Causa::Ocupada) << ocupada->what();
    traba.exec(QStringLiteral("Rollback"));

    // A long result read half way while other statements run on the connection: the rest of
    // its rows are kept as they were when it was opened.
    auto largo = c->Abrir(QStringLiteral("Select n, s From t Order By n"));
    qint64 n = 0;
    for (; n < 10; largo->MoverSiguiente())
        ASSERT_EQ(largo->EnteroEn(0), ++n);
    {
        Transaccion t(*c);
        c->Ejecutar(QStringLiteral("Update t Set s = 'cambiada' Where n = 3000"));
        EXPECT_EQ(ValorDe(*c, QStringLiteral("Select count(*) From t Where n > ?"), {2000}).toInt(), 1000);
        t.Confirmar();
    }
    for (; !largo->Fin(); largo->MoverSiguiente()) {
        ASSERT_EQ(largo->EnteroEn(0), ++n);
        ASSERT_EQ(largo->NuloEn(1), n % 7 == 0);
        ASSERT_EQ(largo->Campo(QStringLiteral("S")), n % 7 ? QVariant(QStringLiteral("fila %1").arg(n)) : QVariant(QMetaType(QMetaType::QString)));
    }
    EXPECT_EQ(n, 3000);
    division = QSqlQuery();
    traba = QSqlQuery();
    qt = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("referencia"));
}

} // namespace

