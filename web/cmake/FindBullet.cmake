# Bullet for the browser build: the libraries web/WebBuild.cmake compiles from Debian's
# source, in place of CMake's own FindBullet (which looks for installed files).
set(BULLET_INCLUDE_DIR ${TETHER_BULLET_INCLUDE})
set(BULLET_INCLUDE_DIRS ${TETHER_BULLET_INCLUDE})
set(BULLET_LIBRARIES BulletDynamics BulletCollision LinearMath)
set(BULLET_FOUND TRUE)
set(Bullet_FOUND TRUE)
